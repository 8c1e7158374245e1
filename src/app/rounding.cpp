#include "app/rounding.h"

#include <cmath>
#include <cstdio>

double RoundTwoDecimals(double value) {
  if (value == 0) return 0;
  double y = std::fabs(value) * 100 + 1e-12;
  double whole = 0;
  double fraction = std::modf(y, &whole);
  if (fraction >= 0.5) whole += 1;
  double rounded = whole / 100;
  return (value < 0 && rounded != 0) ? -rounded : rounded;
}

std::string FormatTwoDecimals(double value) {
  // Up to 13 significant digits, then padded to two decimals.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.13g", RoundTwoDecimals(value));
  std::string text = buf;
  if (text.find_first_of("eE") != std::string::npos) {
    std::snprintf(buf, sizeof buf, "%.2f", RoundTwoDecimals(value));
    return buf;
  }
  size_t point = text.find('.');
  if (point == std::string::npos) return text + ".00";
  while (text.size() - point < 3) text += '0';
  return text;
}
