// Task query, status and error texts, size and speed texts.
#include <cmath>
#include <cstdio>
#include <memory>

#include "download/download_engine.h"
#include "download/progress_text.h"
#include "download/task_records.h"
#include "download/xl_library.h"

namespace {

// A byte count divided into its display unit, together with that unit's text.
struct UnitChoice {
  double quotient;
  const char* unit;
};

// GB above 1 GiB, MB above 1 MiB, otherwise KB; exactly 1 GiB is still shown in MB.
UnitChoice PickUnit(double x, const char* gb, const char* mb, const char* kb) {
  // Each test wants strictly more than the threshold, so 1073741824 bytes fall to the MB branch
  // and show as 1024MB, while 1024 bytes give 1KB.
  if (x - 1073741824.0 > 0.0000001) return {x / 1073741824.0, gb};
  if (x - 1048576.0 > 0.0000001) return {x / 1048576.0, mb};
  return {x / 1024.0, kb};
}

}  // namespace

std::string DownloadEngine::TaskStatusName(std::int32_t code) const {
  switch (code) {
    case 0: return "无项目";
    case 1: return "错误";
    case 2: return "暂停";
    case 3: return "下载";
    case 4: return "完成";
    case 5: return "开始等待";
    case 6: return "暂停等待";
  }
  // Codes outside 0 to 6 give an empty text.
  return std::string();
}

std::string DownloadEngine::TaskErrorName(std::int32_t code) const {
  switch (code) {
    case 0: return "未知错误";
    case 1: return "创建文件失败";
    case 2: return "写文件失败";
    case 3: return "读文件失败";
    case 4: return "重命名失败";
    case 5: return "文件片校验失败";
    case 6: return "文件全文校验失败";
    case 7: return "删除文件失败失败";
    case 10: return "无效的DOWN地址";
    case 20: return "代理类型未知";
    case 21: return "代理认证失败";
    case 30: return "http下载中无ip可用";
    case 40: return "任务超时";
    case 41: return "任务取消";
    case 42: return "MINITP崩溃";
    case 43: return "TaskId 非法";
  }
  // Unlisted codes, such as 8 or 11, give an empty text.
  return std::string();
}

std::string DownloadEngine::FormatSize(std::int64_t bytes) const {
  UnitChoice c = PickUnit(static_cast<double>(bytes), "GB", "MB", "KB");
  char buf[64];
  // %.13g drops trailing zeros, so 1536 bytes give 1.5 and print as 1.5KB, whereas a speed keeps
  // two decimals (1.50KB/S).
  std::snprintf(buf, sizeof buf, "%.13g%s", download::RoundTwoDecimals(c.quotient), c.unit);
  return buf;
}

std::string DownloadEngine::FormatSpeed(std::int32_t bytesPerSecond) const {
  UnitChoice c = PickUnit(bytesPerSecond, "GB/S", "MB/S", "KB/S");
  return download::FixedTwoDecimals(c.quotient) + c.unit;
}

void DownloadEngine::QueryTaskInfo(std::int32_t handle, std::string& statusName, std::string& errorName,
                                   std::string& fileName, std::string& totalSize, std::string& downloaded,
                                   float& percent, std::int32_t& value7, std::int32_t& value8,
                                   std::string& size9, std::string& size10, std::string& size11,
                                   std::string& speed, std::string& rate13, std::string& rate14,
                                   std::int32_t& value15, std::int32_t& value16, std::string& remainingTime) {
  auto info = std::make_unique<xl::TaskInfo>();  // zero throughout
  // A zero return leaves every output as the caller passed it.
  if (xl::Call<std::int32_t>(xl::Fn::QueryTaskInfoEx, handle, info.get()) == 0) return;
  statusName = TaskStatusName(info->status);
  errorName = TaskErrorName(info->errorCode);
  fileName = WideToAnsi(ArrayToBytes(info->fileName, sizeof info->fileName));
  totalSize = FormatSize(info->totalSize);
  downloaded = FormatSize(info->downloaded);
  // The fraction is scaled by 100 in double and then narrowed back to float.
  percent = static_cast<float>(static_cast<double>(info->fraction) * 100);
  value7 = info->connections;
  value8 = info->elapsedSeconds;
  // Outputs 9 to 11 follow the caller's numbering rather than the record's order, in which
  // resumedFrom lies after receivedThisRun.
  size9 = FormatSize(info->resumedFrom);
  size10 = FormatSize(info->receivedThisRun);
  size11 = FormatSize(info->remaining);
  speed = FormatSpeed(info->speed);
  // Output 13 is the speed limit and output 14 the average speed, the reverse of their order in
  // TaskInfo.
  rate13 = FormatSpeed(info->speedLimit);
  rate14 = FormatSpeed(info->averageSpeed);
  value15 = info->httpStatus;
  value16 = info->retries;
  // The time comes from the raw total and downloaded sizes at the current speed, not from the
  // record's remaining field.
  remainingTime = download::RemainingTimeText(info->totalSize, info->downloaded, info->speed);
}
