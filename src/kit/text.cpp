/*
 * Byte-level text helpers that walk a text character by character through ForEachCharStart, so
 * every search, fold and break lands on a character start. FindText is the base for SplitText and
 * ReplaceText, and LastChar backs TrimSpaces. WrapLines cuts the text at its line ends and hands
 * each paragraph to WrapParagraph, which fits characters greedily with the caller's measure.
 */
#include "kit/text.h"

#include <windows.h>

namespace kit {

bool IsLeadByte(unsigned char c) { return c >= 0x80 && IsDBCSLeadByte(c); }

namespace {
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// `at` is a character start of `text`. The trail byte of a double-byte character is never
// folded: it may lie in A-Z (盇 is B1 41) without being a letter.
bool MatchAt(std::string_view text, size_t at, std::string_view what, bool ignoreCase) {
  // A match that would run past the end of text fails at once, so no index below can leave the
  // text.
  if (at + what.size() > text.size()) return false;
  bool trail = false;
  for (size_t k = 0; k < what.size(); ++k) {
    char a = text[at + k], b = what[k];
    if (ignoreCase && !trail) { a = FoldAscii(a); b = FoldAscii(b); }
    if (a != b) return false;
    // Lead bytes are never letters, so the folded `a` still tells a lead byte correctly. The byte
    // after a lead byte is then compared exactly.
    trail = !trail && IsLeadByte(static_cast<unsigned char>(a));
  }
  return true;
}

// Byte offsets at which a character starts.
template <typename F>
void ForEachCharStart(std::string_view text, F&& f) {
  for (size_t i = 0; i < text.size();) {
    if (!f(i)) return;
    // A lead byte that is the text's last byte has no trail, so it counts as a one-byte character.
    i += (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
  }
}
}  // namespace

int FindText(std::string_view text, std::string_view what, int start, bool ignoreCase) {
  if (what.empty() || start < 1) return -1;
  int found = -1;
  // `start` 1 means byte 0. Starts inside a double-byte character are skipped, because only
  // character starts are tried.
  size_t from = static_cast<size_t>(start - 1);
  ForEachCharStart(text, [&](size_t i) {
    if (i >= from && MatchAt(text, i, what, ignoreCase)) { found = static_cast<int>(i) + 1; return false; }
    return true;
  });
  return found;
}

int FindTextReverse(std::string_view text, std::string_view what, int start, bool ignoreCase) {
  if (what.empty()) return -1;
  // With start < 1 the limit is the text size, which no character start reaches, so the whole text
  // is searched. The last match seen before the limit wins.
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
  // Only character starts are folded, so trail bytes in A-Z stay as they are.
  ForEachCharStart(out, [&](size_t i) { out[i] = FoldAscii(out[i]); return true; });
  return out;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
  // Equal sizes plus a match at 0 compare every byte, with the same trail-byte rule as searching.
  return a.size() == b.size() && MatchAt(a, 0, b, true);
}

std::string TrimSpaces(std::string_view text) {
  static const std::string_view kFull = "　";
  size_t b = 0, e = text.size();
  for (;;) {
    if (b < e && text[b] == ' ') { ++b; continue; }
    // `b` only moves past a space or a whole full-width space, so it stays on a character start
    // and the front needs no LastChar check.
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
  // An empty separator would match nowhere, so the text comes back as one piece.
  if (sep.empty()) { parts.emplace_back(text); return parts; }
  // Example: "a,,b" split on "," finds "," at 2, giving "a", then at 3, giving "", then none,
  // giving "b". For "a," the final `from` equals size + 1, so nothing is added.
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
  // A count of 0 runs no pass and copies the text whole. An empty `what` never matches, so the
  // text also comes back unchanged.
  for (int done = 0; count < 0 || done < count; ++done) {
    int at = FindText(text, what, from, ignoreCase);
    if (at < 0) break;
    out.append(text.substr(from - 1, at - from));
    out.append(with);
    // Searching resumes after the replaced piece, so text brought in by `with` is never searched
    // again.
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

namespace {
// Punctuation that may not begin a line, and that may not end one.
bool Closing(std::string_view c) {
  static const std::string_view kClosing[] = {"，", "。", "！", "？", "、", "；", "：", "）", "》", "」", "』",
                                              "”", "’", "…", "】", "～"};
  // A one-byte character is checked against the ASCII list, and a longer one against the
  // full-width list.
  if (c.size() == 1) return std::string_view(",.!?;:)]}%").find(c[0]) != std::string_view::npos;
  for (std::string_view k : kClosing)
    if (c == k) return true;
  return false;
}
bool Opening(std::string_view c) {
  static const std::string_view kOpening[] = {"（", "《", "「", "『", "“", "‘", "【"};
  if (c.size() == 1) return std::string_view("([{").find(c[0]) != std::string_view::npos;
  for (std::string_view k : kOpening)
    if (c == k) return true;
  return false;
}

// One paragraph (no line ends) into `lines`.
void WrapParagraph(std::string_view text, int width, const std::function<int(std::string_view)>& measure,
                   bool keepWords, std::vector<std::string>& lines) {
  std::vector<size_t> starts;  // character starts, then the end
  ForEachCharStart(text, [&](size_t i) { starts.push_back(i); return true; });
  starts.push_back(text.size());
  // ch(k) is character k as a byte piece, one or two bytes long.
  auto ch = [&](size_t k) { return text.substr(starts[k], starts[k + 1] - starts[k]); };
  // A break may come before character k (0 < k < count).
  auto mayBreakBefore = [&](size_t k) {
    std::string_view prev = ch(k - 1), next = ch(k);
    // A space allows a break on either side, even next to punctuation.
    if (prev == " " || next == " ") return true;
    if (Closing(next) || Opening(prev)) return false;
    // Two single-byte characters break only when keepWords is false. A double-byte neighbour
    // always allows a break.
    return prev.size() == 2 || next.size() == 2 || !keepWords;
  };
  const size_t count = starts.size() - 1;
  // Leading spaces of the paragraph are dropped before the first line.
  size_t s = 0;
  while (s < count && ch(s) == " ") ++s;
  while (s < count) {
    // The most characters from s that fit, at least one.
    size_t e = s + 1;
    while (e < count && measure(text.substr(starts[s], starts[e + 1] - starts[s])) <= width) ++e;
    size_t b = e;
    if (e < count) {
      while (b > s && !mayBreakBefore(b)) --b;
      if (b == s) b = e;  // nowhere to break within the line: cut where it is full
    }
    size_t end = b;
    while (end > s && ch(end - 1) == " ") --end;
    lines.emplace_back(text.substr(starts[s], starts[end] - starts[s]));
    // The next line starts at the break, past any spaces there. Every pass advances by at least
    // one character, so the loop ends.
    s = b;
    while (s < count && ch(s) == " ") ++s;
  }
}
}  // namespace

std::vector<std::string> WrapLines(std::string_view text, int width,
                                   const std::function<int(std::string_view)>& measure, bool keepWords) {
  std::vector<std::string> lines;
  for (;;) {
    size_t nl = text.find('\n');
    std::string_view para = text.substr(0, nl);
    // The "\r" of a "\r\n" line end is dropped here; a lone "\r" elsewhere stays in the text.
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    size_t before = lines.size();
    WrapParagraph(para, width, measure, keepWords, lines);
    // So an empty text gives one empty line, and a text ending in "\n" gives a final empty line.
    if (lines.size() == before) lines.emplace_back();  // an empty line keeps its place
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

}  // namespace kit
