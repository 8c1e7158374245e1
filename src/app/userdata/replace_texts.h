// Find-and-replace over GBK texts, up to five pairs applied one after the other.
#pragma once
#include <string>
#include <string_view>

constexpr int kReplaceAll = -1;

// Replaces, from the 1-based byte position `start` on (0 or less means 1), at most `count`
// occurrences (kReplaceAll: every one) of each find text by its replacement. Matches begin
// only on character boundaries, never overlap and are not scanned again. ASCII case is
// ignored unless `matchCase`. An empty find text changes nothing.
std::string ReplaceTexts(std::string_view text, int count, int start, bool matchCase,
                         std::string_view find1, std::string_view replace1,
                         std::string_view find2 = {}, std::string_view replace2 = {},
                         std::string_view find3 = {}, std::string_view replace3 = {},
                         std::string_view find4 = {}, std::string_view replace4 = {},
                         std::string_view find5 = {}, std::string_view replace5 = {});

// Every occurrence of `find`, ASCII case ignored, from the first byte on.
inline std::string ReplaceTexts(std::string_view text, std::string_view find, std::string_view replacement) {
  return ReplaceTexts(text, kReplaceAll, 0, false, find, replacement);
}
