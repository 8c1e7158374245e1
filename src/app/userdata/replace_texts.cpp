/*
 * Applies up to five find-and-replace pairs in turn, each pass working on the previous pass's
 * output, so a later pair can match text that an earlier replacement produced. Each pass copies
 * the prefix before `start` unchanged, then keeps finding the next match in the remaining tail,
 * copying everything up to it plus the replacement and moving past the matched bytes.
 */
#include "app/userdata/replace_texts.h"

#include "kit/text.h"

namespace {

std::string ReplaceOnePair(std::string_view text, int count, int start, bool matchCase,
                           std::string_view find, std::string_view replacement) {
  if (text.empty() || find.empty()) return std::string(text);
  size_t from = start < 1 ? 0 : static_cast<size_t>(start - 1);
  if (from >= text.size()) return std::string(text);

  std::string out(text.substr(0, from));
  // The scan starts its character boundaries at the start position and, after a match,
  // right after the matched bytes: searching the remaining tail gives exactly that.
  std::string_view rest = text.substr(from);
  int done = 0;
  // A negative count replaces every match and zero leaves the text as it was; FindText's result is
  // 1-based, hence the at - 1 offsets. Example: "aXbX", find "X", replacement "Y", count 1 gives
  // at 2, out "aY", rest "bX", result "aYbX".
  while (count < 0 || done < count) {
    int at = kit::FindText(rest, find, 1, !matchCase);
    if (at < 0) break;
    out.append(rest.substr(0, at - 1));
    out.append(replacement);
    rest = rest.substr(at - 1 + find.size());
    ++done;
  }
  out.append(rest);
  return out;
}

}  // namespace

std::string ReplaceTexts(std::string_view text, int count, int start, bool matchCase,
                         std::string_view find1, std::string_view replace1,
                         std::string_view find2, std::string_view replace2,
                         std::string_view find3, std::string_view replace3,
                         std::string_view find4, std::string_view replace4,
                         std::string_view find5, std::string_view replace5) {
  const std::string_view pairs[5][2] = {
      {find1, replace1}, {find2, replace2}, {find3, replace3}, {find4, replace4}, {find5, replace5}};
  std::string current(text);
  for (const auto& pair : pairs) current = ReplaceOnePair(current, count, start, matchCase, pair[0], pair[1]);
  return current;
}
