/*
 * Reads an integer factor from the environment once and multiplies the engine's timeouts by it.
 */
#include "xldl/time_bounds.h"

#include <cstdlib>

namespace xldl {

DWORD TimeScale() {
  static const DWORD scale = [] {
    char buf[16] = {};
    DWORD n = GetEnvironmentVariableA("TOLVRIK_TIME_SCALE", buf, sizeof buf);
    long s = n > 0 && n < sizeof buf ? std::strtol(buf, nullptr, 10) : 1;
    return static_cast<DWORD>(s >= 1 && s <= 1000 ? s : 1);
  }();
  return scale;
}

// INFINITE passes through unchanged, and a product that reaches it is capped one below, so a
// finite wait stays finite.
DWORD StretchedMs(DWORD ms) {
  if (ms == INFINITE) return ms;
  unsigned long long scaled = static_cast<unsigned long long>(ms) * TimeScale();
  return scaled >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(scaled);
}

}  // namespace xldl
