// Crashes on purpose, as a call through a null import slot does: the crash_report_probe
// test checks that the prefix's crash reporter ends it at once with the fault's address
// and registers in its output.
#include <cstdio>

using Fn = int (*)(int);

int main() {
  std::printf("crash_probe: calling address 0\n");
  std::fflush(stdout);
  volatile Fn fn = nullptr;
  return fn(1);
}
