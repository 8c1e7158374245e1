// One download through the client and our library, for scripts/bench-download:
//   download_bench <url> <folder> <file name>
// Prints the time taken, the bytes and the process's peak working set.
#include <windows.h>
#include <psapi.h>

#include <cstdio>

#include "download/download_engine.h"
#include "download/task_records.h"
#include "download/xl_library.h"

// Exits with 2 on bad usage, 3 if Init does not give 1, 4 if the task does not start, and
// otherwise 0 or 1 by the final status.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: download_bench <url> <folder> <file name>\n");
    return 2;
  }
  DownloadEngine engine;
  if (engine.Init() != 1) return 3;
  LARGE_INTEGER f, t0, t1;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  // CreateTask takes the name before the folder, hence argv[3] before argv[2].
  std::int32_t h = engine.CreateTask(argv[1], argv[3], argv[2], "", "", 1, 1);
  if (engine.StartTask(h) != 1) return 4;
  xl::TaskInfo info = {};
  do {
    Sleep(50);
    // The record is zeroed before each query, as the client does, and polling stops only at
    // complete or failed.
    info = xl::TaskInfo();
    xl::Call<std::int32_t>(xl::Fn::QueryTaskInfoEx, h, &info);
  } while (info.status != xl::kComplete && info.status != xl::kFailed);
  QueryPerformanceCounter(&t1);
  PROCESS_MEMORY_COUNTERS pmc = {sizeof pmc};
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  // Milliseconds are counter ticks × 1000 / frequency; peak working set divided by 1,048,576 gives
  // MiB.
  std::printf("status=%d error=%d bytes=%lld ms=%.0f peak_ws_mb=%.1f\n", info.status, info.errorCode,
              static_cast<long long>(info.downloaded),
              static_cast<double>(t1.QuadPart - t0.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart),
              static_cast<double>(pmc.PeakWorkingSetSize) / 1048576.0);
  engine.UnInit();
  return info.status == xl::kComplete ? 0 : 1;
}
