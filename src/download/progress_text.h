// Number formatting shared by the download texts and the progress page.
#pragma once
#include <cstdint>
#include <string>

namespace download {

// Two decimals, halves away from zero: |x| * 100 + 1e-12, split into integer and fraction,
// the integer raised by 1 when the fraction is 0.5 or more, divided by 100, sign restored.
double RoundTwoDecimals(double x);

// "%.2f" with halves rounded away from zero on the value's exact binary expansion
// (0.125 gives 0.13), independent of the C library's own rounding.
std::string FixedTwoDecimals(double x);

// Remaining time H：M：S (full-width colons) for the bytes left at the given speed;
// 0：0：0 when the speed is 0. Seconds beyond the 32-bit range are held at its limits.
std::string RemainingTimeText(std::int64_t totalSize, std::int64_t downloaded, std::int32_t speed);

}  // namespace download
