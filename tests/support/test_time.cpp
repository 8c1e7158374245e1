/*
 * Stretches test wait bounds by one factor, read once per process; the product is capped at
 * INT_MAX.
 */
#include "support/test_time.h"

#include <climits>
#include <cstdlib>

namespace testing_paths {

double TimeScale() {
  static const double scale = [] {
    const char* v = std::getenv("TOLVRIK_TIME_SCALE");
    double s = v ? std::atof(v) : 1.0;
    // A missing, unparsable (atof gives 0) or below-1 factor becomes 1, so bounds never shrink.
    return s >= 1.0 ? s : 1.0;
  }();
  return scale;
}

int TestTimeoutMs(int ms) {
  double scaled = ms * TimeScale();
  return scaled >= INT_MAX ? INT_MAX : static_cast<int>(scaled);
}

}  // namespace testing_paths
