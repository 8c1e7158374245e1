#include "kit/text.h"

#include <windows.h>

namespace kit {

bool IsLeadByte(unsigned char c) { return c >= 0x80 && IsDBCSLeadByte(c); }

namespace {
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// `at` is a character start of `text`. The trail byte of a double-byte character is never
// folded: it may lie in A-Z (盇 is B1 41) without being a letter.
bool MatchAt(std::string_view text, size_t at, std::string_view what, bool ignoreCase) {
  if (at + what.size() > text.size()) return false;
  bool trail = false;
  for (size_t k = 0; k < what.size(); ++k) {
    char a = text[at + k], b = what[k];
    if (ignoreCase && !trail) { a = FoldAscii(a); b = FoldAscii(b); }
    if (a != b) return false;
    trail = !trail && IsLeadByte(static_cast<unsigned char>(a));
  }
  return true;
}

// Byte offsets at which a character starts.
template <typename F>
void ForEachCharStart(std::string_view text, F&& f) {
  for (size_t i = 0; i < text.size();) {
    if (!f(i)) return;
    i += (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
  }
}
}  // namespace

int FindText(std::string_view text, std::string_view what, int start, bool ignoreCase) {
  if (what.empty() || start < 1) return -1;
  int found = -1;
  size_t from = static_cast<size_t>(start - 1);
  ForEachCharStart(text, [&](size_t i) {
    if (i >= from && MatchAt(text, i, what, ignoreCase)) { found = static_cast<int>(i) + 1; return false; }
    return true;
  });
  return found;
}

int FindTextReverse(std::string_view text, std::string_view what, int start, bool ignoreCase) {
  if (what.empty()) return -1;
  size_t limit = start < 1 ? text.size() : static_cast<size_t>(start - 1);
  int found = -1;
  ForEachCharStart(text, [&](size_t i) {
    if (i > limit) return false;
    if (MatchAt(text, i, what, ignoreCase)) found = static_cast<int>(i) + 1;
    return true;
  });
  return found;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  ForEachCharStart(out, [&](size_t i) { out[i] = FoldAscii(out[i]); return true; });
  return out;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && MatchAt(a, 0, b, true);
}

std::string TrimSpaces(std::string_view text) {
  static const std::string_view kFull = "　";
  size_t b = 0, e = text.size();
  for (;;) {
    if (b < e && text[b] == ' ') { ++b; continue; }
    if (e - b >= kFull.size() && text.substr(b, kFull.size()) == kFull) { b += kFull.size(); continue; }
    break;
  }
  for (;;) {
    if (e > b && text[e - 1] == ' ') { --e; continue; }
    // Only strip a trailing full-width space when it really is the last character.
    if (e - b >= kFull.size() && text.substr(e - kFull.size(), kFull.size()) == kFull &&
        LastChar(text.substr(b, e - b)) == kFull) { e -= kFull.size(); continue; }
    break;
  }
  return std::string(text.substr(b, e - b));
}

std::vector<std::string> SplitText(std::string_view text, std::string_view sep) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  if (sep.empty()) { parts.emplace_back(text); return parts; }
  int from = 1;
  for (;;) {
    int at = FindText(text, sep, from);
    if (at < 0) {
      if (static_cast<size_t>(from - 1) < text.size()) parts.emplace_back(text.substr(from - 1));
      break;
    }
    parts.emplace_back(text.substr(from - 1, at - from));
    from = at + static_cast<int>(sep.size());
  }
  return parts;
}

std::string ReplaceText(std::string_view text, std::string_view what, std::string_view with, int count,
                        bool ignoreCase) {
  std::string out;
  int from = 1;
  for (int done = 0; count < 0 || done < count; ++done) {
    int at = FindText(text, what, from, ignoreCase);
    if (at < 0) break;
    out.append(text.substr(from - 1, at - from));
    out.append(with);
    from = at + static_cast<int>(what.size());
  }
  if (static_cast<size_t>(from - 1) < text.size()) out.append(text.substr(from - 1));
  return out;
}

std::string LastChar(std::string_view text) {
  size_t last = std::string_view::npos;
  ForEachCharStart(text, [&](size_t i) { last = i; return true; });
  return last == std::string_view::npos ? std::string() : std::string(text.substr(last));
}

}  // namespace kit
