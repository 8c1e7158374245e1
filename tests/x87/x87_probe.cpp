// Runs the program's two-decimal rounding as the i686 product computes it (x87, no SSE),
// on a machine that cannot run 32-bit Windows code: built for i686 Linux with the
// product's floating-point flags and run under qemu-i386. "plain" mode leaves the x87
// unit at 64-bit precision, as the C runtime did, and must show the old fault, so the
// probe proves it can tell the two apart.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "app/rounding.h"
#include "download/progress_text.h"

extern "C" void _fpreset(void);

int main(int argc, char** argv) {
  const bool plain = argc > 1 && std::strcmp(argv[1], "plain") == 0;
  if (!plain) _fpreset();  // what every thread of the program runs at its start
  // The values the issue saw differ on i686, and two-decimal texts.
  const std::pair<double, double> rounding[] = {
    {1.005, 1.01}, {-1.005, -1.01}, {0.125, 0.13}, {2.675, 2.68}, {99.996, 100}, {7.5, 7.5},
  };
  const std::pair<double, const char*> texts[] = {{1.005, "1.01"}, {33.33333333333333, "33.33"}, {99.996, "100.00"}};
  int wrong = 0, all = 0;
  for (auto& [x, r] : rounding) {
    ++all;
    double got = download::RoundTwoDecimals(x);
    if (got != r) {
      ++wrong;
      std::printf("%s: RoundTwoDecimals(%.17g) != %.17g\n", plain ? "plain" : "product", x, r);
    }
  }
  for (auto& [x, text] : texts) {
    ++all;
    if (FormatTwoDecimals(x) != text) {
      ++wrong;
      std::printf("%s: FormatTwoDecimals(%.17g) is %s, want %s\n", plain ? "plain" : "product", x,
                  FormatTwoDecimals(x).c_str(), text);
    }
  }
  std::printf("%s: %d of %d differ\n", plain ? "plain" : "product", wrong, all);
  return wrong == 0 ? 0 : 1;
}
