#include "kit/label.h"

#include "kit/draw.h"

namespace kit {

void Label::Paint(HDC dc, const RECT& rc) {
  auto [text, color, enabled] = ReadTextState();
  if (Opaque()) FillSolid(dc, rc, Plain() ? GetSysColor(COLOR_BTNFACE) : kPageColor);
  TextLook look = Look();
  bool underline = (Flags() & kLink) && Hot();
  UINT format = 0;
  if (Flags() & kMultiLine)
    format |= DT_WORDBREAK;
  else
    format |= DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  if (Flags() & kCenter) format |= DT_CENTER;
  if (Flags() & kRight) format |= DT_RIGHT;
  if (!enabled) color = 0xA0A0A0;
  DrawTextIn(dc, text, rc, color, UiFont(look.size, look.bold, underline), format);
}

}  // namespace kit
