// Start-up benchmark: runs each program several times and reports, per program, the median
// time from process start to its first paint (its "FirstPaint <counter> <peak working set>"
// trace line), the median peak working set at that paint and after start-up, the ratios to the
// first program, and the spread of the runs.
//   bench_startup <runs> <scratch folder> <exe>...
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::string ReadAll(const std::string& path) {
  std::string out;
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return out;
  char buf[4096];
  DWORD n;
  while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
  CloseHandle(f);
  return out;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// "lowest-highest" of the runs.
std::string Spread(const std::vector<double>& v, const char* format) {
  if (v.empty()) return "-";
  auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  char buf[64];
  std::snprintf(buf, sizeof buf, format, *lo, *hi);
  return buf;
}

struct Result {
  double ms, paintMiB, peakMiB;  // first paint; peak working set then, and after start-up
};

double PeakMiB(HANDLE process) {
  PROCESS_MEMORY_COUNTERS pmc = {sizeof pmc};
  GetProcessMemoryInfo(process, &pmc, sizeof pmc);
  return double(pmc.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

bool RunOnce(const std::string& exe, const std::string& trace, Result& r) {
  DeleteFileA(trace.c_str());
  SetEnvironmentVariableA("TOLVRIK_TRACE_FILE", trace.c_str());
  SetEnvironmentVariableA("TOLVRIK_RECORD_ONLY", "1");
  LARGE_INTEGER freq, start;
  QueryPerformanceFrequency(&freq);
  std::string cmd = "\"" + exe + "\"";
  STARTUPINFOA si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  QueryPerformanceCounter(&start);
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  long long painted = 0;
  unsigned long long paintBytes = 0;
  for (int i = 0; i < 3000 && !painted; ++i) {
    std::string t = ReadAll(trace);
    size_t at = t.find("FirstPaint ");
    if (at != std::string::npos) {
      // "FirstPaint <counter> <peak working set>": the program's own reading at that moment.
      char* end = nullptr;
      painted = std::strtoll(t.c_str() + at + 11, &end, 10);
      paintBytes = std::strtoull(end, nullptr, 10);
    } else {
      Sleep(2);
    }
  }
  r.paintMiB = paintBytes ? double(paintBytes) / (1024.0 * 1024.0) : PeakMiB(pi.hProcess);
  Sleep(1500);  // let start-up finish (workers, tray icon, shortcut) before reading the peak again
  r.peakMiB = PeakMiB(pi.hProcess);
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (!painted) return false;
  r.ms = 1000.0 * double(painted - start.QuadPart) / double(freq.QuadPart);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_startup <runs> <scratch folder> <exe>...\n");
    return 2;
  }
  int runs = std::atoi(argv[1]);
  std::string trace = std::string(argv[2]) + "\\bench-trace.txt";
  int programs = argc - 3;
  std::vector<std::vector<double>> ms(programs), paint(programs), mib(programs);
  // The programs take turns, so that a slow phase of the machine hits them alike.
  for (int i = 0; i < runs; ++i) {
    for (int p = 0; p < programs; ++p) {
      Result r;
      if (!RunOnce(argv[p + 3], trace, r)) {
        std::fprintf(stderr, "%s: no first paint seen\n", argv[p + 3]);
        return 1;
      }
      ms[p].push_back(r.ms);
      paint[p].push_back(r.paintMiB);
      mib[p].push_back(r.peakMiB);
      std::printf("  %-40s run %d: %7.1f ms  %6.1f MiB at paint  %6.1f MiB after\n", argv[p + 3], i + 1, r.ms,
                  r.paintMiB, r.peakMiB);
    }
  }
  std::printf("\nmedians of %d runs        first paint     x | peak WS at paint     x | after start-up     x\n", runs);
  double m0 = Median(ms[0]), p0 = Median(paint[0]), a0 = Median(mib[0]);
  for (int p = 0; p < programs; ++p) {
    std::string name = argv[p + 3];
    name = name.substr(name.find_last_of('\\') + 1);
    double m = Median(ms[p]), pm = Median(paint[p]), a = Median(mib[p]);
    std::printf("%-24s %9.1f ms %5.2f | %12.1f MiB %5.2f | %10.1f MiB %5.2f\n", name.c_str(), m, m / m0, pm, pm / p0,
                a, a / a0);
  }
  std::printf("\nspread (lowest-highest)   first paint       | peak WS at paint       | after start-up\n");
  for (int p = 0; p < programs; ++p) {
    std::string name = argv[p + 3];
    name = name.substr(name.find_last_of('\\') + 1);
    std::printf("%-24s %17s | %22s | %s\n", name.c_str(), Spread(ms[p], "%.0f-%.0f ms").c_str(),
                Spread(paint[p], "%.1f-%.1f MiB").c_str(), Spread(mib[p], "%.1f-%.1f MiB").c_str());
  }
  return 0;
}
