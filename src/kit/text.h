// Text helpers over 8-bit ANSI (GBK) texts. Positions count from 1; -1 means not found.
// A search never matches from the second byte of a double-byte character, and case
// folding touches only the ASCII letters A-Z.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// True when byte c starts a double-byte character in the ANSI code page.
bool IsLeadByte(unsigned char c);

// 1-based position of `what` in `text` at or after `start`; -1 when absent or `what` is empty.
int FindText(std::string_view text, std::string_view what, int start = 1, bool ignoreCase = false);
// 1-based position of the last occurrence of `what` starting at or before `start` (-1: from the end).
int FindTextReverse(std::string_view text, std::string_view what, int start = -1, bool ignoreCase = false);

std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
// Removes spaces and full-width spaces ("　") from both ends; tabs and line ends stay.
std::string TrimSpaces(std::string_view text);
// Splits on every occurrence of `sep`; empty pieces are kept, a trailing separator adds nothing.
std::vector<std::string> SplitText(std::string_view text, std::string_view sep);
// Replaces occurrences of `what` (at most `count` of them from the start; all when count < 0).
std::string ReplaceText(std::string_view text, std::string_view what, std::string_view with,
                        int count = -1, bool ignoreCase = false);
// The last character of the text as a byte string (one or two bytes), empty for an empty text.
std::string LastChar(std::string_view text);

// Cuts `text` into lines that `measure` (the width of a piece) keeps within `width`. A line
// breaks at a space or next to a double-byte character, never before closing punctuation
// (，。！,.) nor after opening punctuation (（“(); a run of single-byte letters (a file name)
// is broken only when `keepWords` is false or it is wider than a line by itself. A line end
// ("\n", "\r\n") always breaks; spaces at a break are dropped.
std::vector<std::string> WrapLines(std::string_view text, int width,
                                   const std::function<int(std::string_view)>& measure, bool keepWords = true);

}  // namespace kit
