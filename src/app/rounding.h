// Percent texts of the progress displays, rounded with the download client's two-decimal
// rule (download::RoundTwoDecimals).
#pragma once
#include <string>

// The rounded value written with a point and exactly two decimals ("12.50", "-0.30").
std::string FormatTwoDecimals(double value);
