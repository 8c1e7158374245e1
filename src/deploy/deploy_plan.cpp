#include "deploy/deploy_plan.h"

#include <windows.h>

#include "app/catalog/catalog_file.h"
#include "app/catalog/image_install.h"
#include "app/globals.h"
#include "deploy/deploy_actions.h"
#include "deploy/ghost_commands.h"

namespace {

const char kCancelled[] = "，本次操作已取消，未做任何改动。";
const char kReinstallTooLong[] = "系统名称或数据目录的路径";

// Empty when both numbers of the path's drive could be read; else why the deployment stops.
std::string Query(const std::string& path, const char* role, GhostPartition* out) {
  std::string drive = path.substr(0, 3);
  out->disk = ActiveDeployActions().ghostDiskNumber(drive);
  std::string again = path.substr(0, 3);
  out->partition = ActiveDeployActions().partitionNumber(again);
  if (out->disk != -1 && out->partition != -1) return "";
  // The query left `drive` as the letter and ":".
  return std::string("无法读取") + role + "（" + drive + "）的磁盘和分区编号" + kCancelled;
}

// Empty when the path can go into the command line as it stands; else why the deployment
// stops. Ghost reads the line after the restart, unquoted, under a DOS that knows no Chinese:
// a blank or "," would cut the operand there, and so would a character whose second byte DOS
// takes for "\" or "|"; the user would restart into a failed run.
std::string CheckPath(const std::string& path, const char* role) {
  if (FitsGhostOperand(path)) return "";
  const std::string split = FirstCharacterDosSplits(path);
  if (!split.empty()) {
    return std::string(role) + "的路径“" + path + "”中的“" + split +
           "”字在重启后会被 DOS 拆开（DOS 不认识汉字，会把它的后一半当作 \\ 或 |），Ghost 无法使用" + kCancelled +
           "请改用不含这个字的路径。";
  }
  return std::string(role) + "的路径“" + path + "”含有空格或 , = | & < > ^ % \" 等字符，重启后 Ghost 无法使用" +
         kCancelled + "请改用不含这些字符的路径。";
}

bool Same(GhostPartition a, GhostPartition b) { return a.disk == b.disk && a.partition == b.partition; }

std::string Drive(const std::string& path) { return path.substr(0, 2); }

DeployPlan Reinstall() {
  const std::string& data = *DataDirectory;
  const std::string system = ActiveDeployActions().systemDriveRoot();
  DeployPlan plan;
  // The name is put into the command line unquoted, whichever road selected it.
  if (!IsSafeSectionName(*SelectedSection)) {
    plan.refusal = kUnsafeSectionText;
    return plan;
  }
  plan.refusal = CheckPath(data, "数据目录");
  if (!plan.refusal.empty()) return plan;
  GhostPartition d, s;
  plan.refusal = Query(data, "数据盘", &d);
  if (plan.refusal.empty()) plan.refusal = Query(system, "系统盘", &s);
  if (!plan.refusal.empty()) return plan;
  // The line always loads onto disk 1: another disk's partition would be overwritten.
  if (s.disk != 1) {
    plan.refusal = "系统盘（" + Drive(system) + "）不在第一块硬盘上，一键重装只能还原到第一块硬盘" + kCancelled;
  } else if (Same(d, s)) {
    plan.refusal = "系统镜像所在的分区（" + Drive(data) + "）就是要重装的系统分区，重装会覆盖镜像本身" + kCancelled;
  } else {
    plan.line = ReinstallGhostLine(d, data, *SelectedSection, s.partition);
  }
  return plan;
}

DeployPlan Backup() {
  const std::string& data = *DataDirectory;
  const std::string system = ActiveDeployActions().systemDriveRoot();
  DeployPlan plan;
  plan.refusal = CheckPath(data, "数据目录");
  if (!plan.refusal.empty()) return plan;
  GhostPartition s, d;
  plan.refusal = Query(system, "系统盘", &s);
  if (plan.refusal.empty()) plan.refusal = Query(data, "数据盘", &d);
  if (!plan.refusal.empty()) return plan;
  if (Same(d, s)) {
    plan.refusal = "备份文件要保存到的分区（" + Drive(data) + "）就是要备份的系统分区" + kCancelled;
  } else {
    plan.line = SystemBackupGhostLine(s, d, data);
  }
  return plan;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The typed image path in the one form in which Windows now and Ghost after the restart name
// the same file: "D:\img\x.gho", backslashes only. Empty when `whole` was set; else why the
// deployment stops. `typed` has passed CheckPath, so every byte below 0x80 is a character of
// its own.
std::string MakeWhole(const std::string& typed, std::string* whole) {
  const std::string named = "系统镜像的路径“" + typed + "”";
  const std::string notWhole = named + "不是“盘符:\\文件夹\\文件名”这样从盘符开始的完整路径，重启后 Ghost 无法按它找到镜像" +
                               kCancelled + "请点“浏览”选择镜像文件。";
  // A path relative to a current folder (D:x.gho, \img\x.gho, x.gho) would be completed from a
  // folder the program last used, which the user does not see; a network or device path
  // (\\server\x.gho, \\?\D:\x.gho) names no partition.
  const char letter = static_cast<char>(typed.empty() ? 0 : typed[0] & ~0x20);
  if (typed.size() < 4 || letter < 'A' || letter > 'Z' || typed[1] != ':' || !IsSeparator(typed[2])) return notWhole;
  // Windows drops a name's trailing "." when it opens the file (and so would GetFullPathNameA);
  // Ghost keeps it and finds nothing. "." and ".." are folders, resolved below as Windows does.
  for (size_t begin = 3, end = 3; end <= typed.size(); ++end) {
    if (end < typed.size() && !IsSeparator(typed[end])) continue;
    const std::string name = typed.substr(begin, end - begin);
    if (!name.empty() && name != "." && name != ".." && name.back() == '.') {
      return named + "中有以“.”结尾的名称：Windows 打开文件时会去掉名称末尾的“.”，重启后的 Ghost 却不会，按它找不到镜像" +
             kCancelled + "请去掉名称末尾的“.”，或点“浏览”选择镜像文件。";
    }
    begin = end + 1;
  }
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(typed.c_str(), sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) return notWhole;
  *whole = full;
  // Left over: a trailing backslash, a stream name (x.gho:s), a device name (nul.gho).
  if (whole->size() < 4 || ((*whole)[0] & ~0x20) != letter || whole->compare(1, 2, ":\\") != 0 ||
      whole->find_first_of("/:", 2) != std::string::npos || whole->find("\\\\") != std::string::npos ||
      whole->back() == '\\') {
    return notWhole;
  }
  (*whole)[0] = letter;  // the drive queries and messages name it in capitals
  return "";
}

DeployPlan Restore(const std::string& typed) {
  const std::string system = ActiveDeployActions().systemDriveRoot();
  DeployPlan plan;
  plan.refusal = CheckPath(typed, "系统镜像");
  if (!plan.refusal.empty()) return plan;
  std::string imagePath;
  plan.refusal = MakeWhole(typed, &imagePath);
  if (!plan.refusal.empty()) return plan;
  // Without its image the Ghost run after the restart can only fail.
  if (!ActiveDeployActions().isPresentImage(imagePath)) {
    plan.refusal = "找不到系统镜像“" + typed + "”（文件不存在或是空文件）" + kCancelled + "请点“浏览”选择镜像文件。";
    return plan;
  }
  // A folder along the path that leads elsewhere (a mounted volume, a junction or link, even
  // into the partition being restored): Windows finds the image there, Ghost would look for
  // it on the drive's own partition.
  const std::string volume = ActiveDeployActions().volumePathOf(imagePath);
  if (volume.empty()) {
    plan.refusal = "无法确定系统镜像“" + typed + "”所在的分区" + kCancelled;
    return plan;
  }
  if (volume.size() != 3 || (volume[0] & ~0x20) != (imagePath[0] & ~0x20) || volume.compare(1, 2, ":\\") != 0) {
    plan.refusal = "系统镜像的路径“" + typed + "”经过链接或挂载点（" + volume + "），镜像实际并不在分区 " + Drive(imagePath) +
                   " 的这个位置，重启后 Ghost 按这个路径找不到它" + kCancelled + "请选择镜像实际所在的位置。";
    return plan;
  }
  GhostPartition i, s;
  plan.refusal = Query(imagePath, "系统镜像所在分区", &i);
  if (plan.refusal.empty()) plan.refusal = Query(system, "系统盘", &s);
  if (!plan.refusal.empty()) return plan;
  if (Same(i, s)) {
    plan.refusal = "系统镜像所在的分区（" + Drive(imagePath) + "）就是要还原的系统分区，还原会覆盖镜像本身" + kCancelled;
  } else {
    plan.line = SystemRestoreGhostLine(i, imagePath, s);
  }
  return plan;
}

}  // namespace

DeployPlan PlanDeployment(DeployKind kind, const std::string& imagePath) {
  DeployPlan plan;
  switch (kind) {
    case DeployKind::Reinstall: plan = Reinstall(); break;
    case DeployKind::Backup: plan = Backup(); break;
    case DeployKind::Restore: plan = Restore(imagePath); break;
  }
  if (!plan.refusal.empty()) return plan;
  if (ActiveDeployActions().systemDiskIsGpt()) {
    plan.refusal = std::string(kUefiText) + kCancelled;
  } else if (!FitsDosLine(plan.line)) {
    static const char* const kWhat[] = {kReinstallTooLong, "数据目录的路径", "系统镜像的路径"};
    static const char* const kAdvice[] = {"请选择名称较短的系统。", "请使用路径较短的数据目录。",
                                          "请把镜像放到路径较短的文件夹中再还原。"};
    const int k = static_cast<int>(kind);
    plan.refusal = GhostLineTooLongText(kWhat[k], plan.line.size()) + "本次操作已取消，未做任何改动。" + kAdvice[k];
  }
  if (!plan.refusal.empty()) plan.line.clear();
  return plan;
}

std::string ReinstallRefusalBeforeDownload() {
  const DeployActions& act = ActiveDeployActions();
  if (act.systemDiskIsGpt()) return std::string(kUefiText) + "，已拒绝下载和安装！";
  // The numbers as they stand now; the deployment queries them again.
  const std::string line = BuildReinstallGhostCommand();
  if (FitsDosLine(line)) return std::string();
  return GhostLineTooLongText(kReinstallTooLong, line.size()) + "已拒绝下载和安装！请选择名称较短的系统。";
}
