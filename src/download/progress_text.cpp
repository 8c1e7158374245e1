/*
 * Formats download numbers. It gives a two-decimal rounding returned as a double, a two-decimal
 * string rounded half away from zero on the exact binary value, and an H：M：S remaining-time text;
 * the functions share no state.
 */
#include "download/progress_text.h"

#include <cmath>
#include <cstdio>

namespace download {

double RoundTwoDecimals(double x) {
  if (x == 0) return 0;
  // The 1e-12 lets a product stored just under a half, such as 100.49999999999999, still count as
  // .5.
  double scaled = std::fabs(x) * 100 + 0.000000000001;
  double whole = std::floor(scaled);
  if (scaled - whole >= 0.5) whole += 1;
  double r = whole / 100;
  return (x < 0 && r != 0) ? -r : r;  // no "-0.00"
}

std::string FixedTwoDecimals(double x) {
  if (!std::isfinite(x)) return x != x ? "nan" : (x < 0 ? "-inf" : "inf");
  double v = std::fabs(x);
  // v = m * 2^e exactly; find n = v * 100 rounded half up, with integer arithmetic.
  int e = 0;
  double frac = std::frexp(v, &e);                       // v = frac * 2^e, 0.5 <= frac < 1
  std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(frac, 53));  // exact 53-bit mantissa
  e -= 53;
  std::uint64_t n = 0;
  if (v != 0) {
    if (e >= 0) {
      // Whole numbers: no fraction to round; snprintf writes them exactly.
      char buf[400];
      std::snprintf(buf, sizeof buf, "%s%.0f.00", x < 0 ? "-" : "", v);
      return buf;
    }
    int shift = -e;
    std::uint64_t p = m * 100;  // below 2^60: exact
    // A shift above 60 leaves p / 2^shift below one half, so n stays 0 and the text is 0.00.
    if (shift <= 60) {
      std::uint64_t q = p >> shift;
      std::uint64_t rem = p - (q << shift);
      // Half up on the exact value: 0.125 is 2^52 * 2^-55, so p = 100 * 2^52, q = 12 and rem =
      // 2^54, which equals the half, giving n = 13 and 0.13.
      if (rem >= (std::uint64_t{1} << (shift - 1))) ++q;
      n = q;
    }
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%llu.%02llu", x < 0 ? "-" : "", static_cast<unsigned long long>(n / 100),
                static_cast<unsigned long long>(n % 100));
  return buf;
}

std::string RemainingTimeText(std::int64_t totalSize, std::int64_t downloaded, std::int32_t speed) {
  double remaining = static_cast<double>(totalSize) - static_cast<double>(downloaded);
  std::int32_t t = 0;
  if (speed != 0) {
    double q = std::trunc(remaining / speed);
    t = q >= 2147483647.0 ? 2147483647 : q <= -2147483648.0 ? -2147483647 - 1 : static_cast<std::int32_t>(q);
  }
  double T = t;
  // For 7384 seconds, h = 2, m = trunc(fmod(123.07, 60)) = 3 and s = 7384 - 7200 - 180 = 4, giving
  // 2：3：4.
  double h = std::trunc(T / 3600);
  double m = std::trunc(std::fmod(T / 60, 60));
  double s = T - 3600 * h - 60 * m;
  char buf[80];
  std::snprintf(buf, sizeof buf, "%lld：%lld：%lld", static_cast<long long>(h), static_cast<long long>(m),
                static_cast<long long>(s));
  return buf;
}

}  // namespace download
