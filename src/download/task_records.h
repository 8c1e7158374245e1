// The two records exchanged with the download library, byte for byte: packed, little-endian,
// text fields as fixed arrays of UTF-16LE units. Shared by the client and our own library.
#pragma once
#include <cstddef>
#include <cstdint>

namespace xl {

using Unit = std::uint16_t;  // one UTF-16LE code unit

#pragma pack(push, 1)
// What XL_CreateTask and XL_DelTempFile receive.
struct TaskParams {
  std::int32_t reserved0;
  Unit url[2084];
  Unit referrer[2084];
  Unit cookies[4096];
  Unit fileName[260];
  Unit reserved1[260];
  Unit saveDirectory[260];
  std::int32_t reserved2;
  std::int32_t reserved3;
  Unit reserved4[64];
  Unit reserved5[64];
  std::int32_t optionA;
  std::int32_t optionB;  // our library: the most connections per task
  std::int32_t optionC;  // our library: seconds without progress before a task gives up
  std::int32_t optionD;
  std::int32_t reserved6[4096];
};

// What XL_QueryTaskInfoEx fills.
struct TaskInfo {
  std::int32_t status;
  std::int32_t errorCode;
  Unit fileName[260];
  Unit tempFileName[260];
  std::int64_t totalSize;
  std::int64_t downloaded;
  float fraction;
  std::int32_t reserved0;
  std::int32_t connections;      // output 7
  std::int32_t elapsedSeconds;   // output 8
  std::uint8_t reserved1[24];
  std::int64_t receivedThisRun;  // output 10
  std::uint8_t reserved2[8];
  std::int64_t resumedFrom;      // output 9
  std::int64_t remaining;        // output 11
  std::uint8_t reserved3[16];
  std::int32_t speed;            // output 12 and the remaining time
  std::int32_t averageSpeed;     // output 14
  std::int32_t speedLimit;       // output 13
  std::int32_t retries;          // output 16
  std::int32_t reserved4;
  std::int32_t httpStatus;       // output 15
  std::int32_t reserved5[128];
};
#pragma pack(pop)

static_assert(sizeof(TaskParams) == 34756);
static_assert(offsetof(TaskParams, url) == 4);
static_assert(offsetof(TaskParams, referrer) == 4172);
static_assert(offsetof(TaskParams, cookies) == 8340);
static_assert(offsetof(TaskParams, fileName) == 16532);
static_assert(offsetof(TaskParams, reserved1) == 17052);
static_assert(offsetof(TaskParams, saveDirectory) == 17572);
static_assert(offsetof(TaskParams, reserved2) == 18092);
static_assert(offsetof(TaskParams, reserved3) == 18096);
static_assert(offsetof(TaskParams, reserved4) == 18100);
static_assert(offsetof(TaskParams, reserved5) == 18228);
static_assert(offsetof(TaskParams, optionA) == 18356);
static_assert(offsetof(TaskParams, optionB) == 18360);
static_assert(offsetof(TaskParams, optionC) == 18364);
static_assert(offsetof(TaskParams, optionD) == 18368);
static_assert(offsetof(TaskParams, reserved6) == 18372);

static_assert(sizeof(TaskInfo) == 1688);
static_assert(offsetof(TaskInfo, errorCode) == 4);
static_assert(offsetof(TaskInfo, fileName) == 8);
static_assert(offsetof(TaskInfo, tempFileName) == 528);
static_assert(offsetof(TaskInfo, totalSize) == 1048);
static_assert(offsetof(TaskInfo, downloaded) == 1056);
static_assert(offsetof(TaskInfo, fraction) == 1064);
static_assert(offsetof(TaskInfo, reserved0) == 1068);
static_assert(offsetof(TaskInfo, connections) == 1072);
static_assert(offsetof(TaskInfo, elapsedSeconds) == 1076);
static_assert(offsetof(TaskInfo, reserved1) == 1080);
static_assert(offsetof(TaskInfo, receivedThisRun) == 1104);
static_assert(offsetof(TaskInfo, reserved2) == 1112);
static_assert(offsetof(TaskInfo, resumedFrom) == 1120);
static_assert(offsetof(TaskInfo, remaining) == 1128);
static_assert(offsetof(TaskInfo, reserved3) == 1136);
static_assert(offsetof(TaskInfo, speed) == 1152);
static_assert(offsetof(TaskInfo, averageSpeed) == 1156);
static_assert(offsetof(TaskInfo, speedLimit) == 1160);
static_assert(offsetof(TaskInfo, retries) == 1164);
static_assert(offsetof(TaskInfo, reserved4) == 1168);
static_assert(offsetof(TaskInfo, httpStatus) == 1172);
static_assert(offsetof(TaskInfo, reserved5) == 1176);

// Task statuses and error codes as the library reports them.
enum TaskStatus : std::int32_t {
  kNoItem = 0, kFailed = 1, kPaused = 2, kDownloading = 3, kComplete = 4, kStartPending = 5, kPausePending = 6
};
enum TaskError : std::int32_t {
  kErrUnknown = 0, kErrCreateFile = 1, kErrWriteFile = 2, kErrReadFile = 3, kErrRename = 4,
  kErrPieceCheck = 5, kErrWholeCheck = 6, kErrDeleteFile = 7, kErrBadAddress = 10,
  kErrProxyType = 20, kErrProxyAuth = 21, kErrNoAddress = 30, kErrTimeout = 40, kErrCancelled = 41,
  kErrHelperCrashed = 42, kErrBadTaskId = 43
};

}  // namespace xl
