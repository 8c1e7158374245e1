// Two-decimal rounding shared by the progress displays: halves go away from zero, and a
// tiny bias (1e-12) keeps values such as 1.005, stored just below the half, going up.
#pragma once
#include <string>

// The value rounded to two decimals.
double RoundTwoDecimals(double value);
// The rounded value written with a point and exactly two decimals ("12.50", "-0.30").
std::string FormatTwoDecimals(double value);
