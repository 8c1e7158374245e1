// Reads a text off the screen as a user sees it. The glyphs of a font, drawn in one colour,
// are looked for in a rectangle of the screen, line by line from the top, each line from its
// first glyph to the right as far as glyphs follow each other. A glyph counts as read only
// when every pixel it covers fully shows its colour and no pixel it leaves empty does: a text
// painted over, cut at an edge or ended with "..." reads as just that.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// The lines read in `screen` (screen coordinates). `font` is the font the text is drawn with,
// `ink` its colour; only the characters of `alphabet` are known, and "." (of a "..." that ends
// a cut text). Spaces are read between two glyphs.
std::vector<std::string> ReadScreenText(const RECT& screen, HFONT font, COLORREF ink, std::string_view alphabet);
// The lines one after the other, without their breaks: a wrapped text reads as the text.
std::string JoinLines(const std::vector<std::string>& lines);
// For messages: the lines with " | " between them.
std::string ShowLines(const std::vector<std::string>& lines);

// The part of `child`'s window rectangle that its parent shows (a page cuts what lies beyond it).
RECT ShownRect(HWND child);

}  // namespace e2e
