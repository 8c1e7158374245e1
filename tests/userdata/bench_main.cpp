// Times one backup pass of a prepared tree: userdata_bench <source dir> <destination dir>.
// Prints the file count and the wall time in milliseconds of the pass alone.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/userdata/copy_pass.h"

namespace {
class SilentProgress : public CopyProgress {
 public:
  void ShowStatus(const std::string&) override {}
  void ShowBar(int) override {}
  void ShowPercent(const std::string&) override {}
};
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: userdata_bench <source dir> <destination dir>\n");
    return 2;
  }
  std::string source = std::string(argv[1]) + "\\", dest = std::string(argv[2]) + "\\";
  TextArray files;
  SilentProgress progress;
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&t0);
  CopyCategoryFiles(source, dest, "", files, progress);
  QueryPerformanceCounter(&t1);
  std::printf("files %zu\nwall_ms %.1f\n", files.size(), (t1.QuadPart - t0.QuadPart) * 1000.0 / freq.QuadPart);
  return 0;
}
