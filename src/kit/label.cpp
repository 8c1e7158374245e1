#include "kit/label.h"

#include <algorithm>

#include "kit/draw.h"
#include "kit/text.h"

namespace kit {

namespace {
// The part of the box that its parent shows: a label reaching past the edge of its page puts
// its text where it can be read.
RECT ShownPart(HWND h, const RECT& rc) {
  RECT shown = rc, parent;
  HWND p = h ? GetParent(h) : nullptr;
  if (!p || !GetClientRect(p, &parent)) return rc;
  MapWindowPoints(p, h, reinterpret_cast<POINT*>(&parent), 2);
  if (!IntersectRect(&shown, &rc, &parent)) return rc;
  return shown;
}

// Wrapped lines centred in `rc` as a block. When the lines at their natural spacing are taller
// than the box they close up, down to the letters' own height (`em`, the font's pixel height;
// the rest of a line is blank leading); when Latin words kept whole need more lines than that
// allows, they are broken too.
void PaintWrapped(HDC dc, std::string_view text, const RECT& rc, COLORREF color, HFONT font, int em, UINT align) {
  HGDIOBJ old = SelectObject(dc, font);
  auto extent = [dc](std::string_view piece) {
    SIZE size = {};
    GetTextExtentPoint32A(dc, piece.data(), static_cast<int>(piece.size()), &size);
    return size;
  };
  auto measure = [&](std::string_view piece) { return static_cast<int>(extent(piece).cx); };
  const int lineHeight = static_cast<int>(extent("国").cy);
  const int width = rc.right - rc.left, height = rc.bottom - rc.top;
  const int closest = em + 1;
  auto step = [&](size_t n) {
    if (n < 2) return lineHeight;
    return std::clamp((height - lineHeight) / static_cast<int>(n - 1), std::min(closest, lineHeight), lineHeight);
  };
  auto blockHeight = [&](size_t n) { return step(n) * static_cast<int>(n - 1) + lineHeight; };
  std::vector<std::string> lines = WrapLines(text, width, measure);
  if (lines.size() > 1 && blockHeight(lines.size()) > height) {
    std::vector<std::string> tighter = WrapLines(text, width, measure, false);
    if (tighter.size() < lines.size()) lines = std::move(tighter);
  }
  const int n = static_cast<int>(lines.size()), gap = step(lines.size());
  int top = rc.top + (height - blockHeight(lines.size())) / 2;
  for (int i = 0; i < n; ++i, top += gap) {
    RECT line = {rc.left, top, rc.right, top + lineHeight};
    DrawTextIn(dc, lines[i], line, color, font, DT_SINGLELINE | DT_NOCLIP | align);
  }
  SelectObject(dc, old);
}
}  // namespace

void Label::Paint(HDC dc, const RECT& rc) {
  auto [text, color, enabled] = ReadTextState();
  if (Opaque()) FillSolid(dc, rc, Plain() ? GetSysColor(COLOR_BTNFACE) : kPageColor);
  TextLook look = Look();
  bool underline = (Flags() & kLink) && Hot();
  UINT align = 0;
  if (Flags() & kCenter) align |= DT_CENTER;
  if (Flags() & kRight) align |= DT_RIGHT;
  if (!enabled) color = 0xA0A0A0;
  HFONT font = UiFont(look.size, look.bold, underline);
  RECT shown = ShownPart(Hwnd(), rc);
  if (Flags() & kWrap) {
    PaintWrapped(dc, text, shown, color, font, look.size, align);
    return;
  }
  UINT format = align;
  if (Flags() & kMultiLine)
    format |= DT_WORDBREAK;
  else
    format |= DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  DrawTextIn(dc, text, (Flags() & kMultiLine) ? rc : shown, color, font, format);
}

}  // namespace kit
