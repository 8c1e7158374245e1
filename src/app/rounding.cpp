/*
 * Writes a rounded value as text with exactly two decimals.
 */
#include "app/rounding.h"

#include <cstdio>

#include "download/progress_text.h"

using download::RoundTwoDecimals;

std::string FormatTwoDecimals(double value) {
  // Up to 13 significant digits, then padded to two decimals.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.13g", RoundTwoDecimals(value));
  std::string text = buf;
  if (text.find_first_of("eE") != std::string::npos) {
    std::snprintf(buf, sizeof buf, "%.2f", RoundTwoDecimals(value));
    return buf;
  }
  // For 12.5, "%.13g" gives "12.5" with the point at 2 and size 4, so one zero is added to make
  // "12.50"; 3 has no point and becomes "3.00".
  size_t point = text.find('.');
  if (point == std::string::npos) return text + ".00";
  while (text.size() - point < 3) text += '0';
  return text;
}
