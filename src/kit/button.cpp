/*
 * Paints buttons. A plain button uses the system push-button frame; any other draws a skin strip
 * or a rounded colour face. Both then draw centred single-line text.
 */
#include "kit/button.h"

#include "kit/artwork.h"
#include "kit/draw.h"

namespace kit {

void DrawButtonFace(HDC dc, const RECT& rc, const std::string& skin, int state) {
  auto art = skin.empty() ? nullptr : Artwork(skin);
  if (art && !art->frames.empty()) {
    // Strip of four states stacked from the top: normal, hot, pressed, disabled.
    const Image& img = *art->frames[0];
    // The state picks a quarter of the strip: for a 120-pixel strip h is 30, and the pressed state
    // (2) draws rows 60 to 89.
    int h = img.Height() / 4;
    img.Draw(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, 0, h * state, img.Width(), h);
    return;
  }
  // The faces are indexed by state in the same order as the strip, so state must be 0 to 3.
  static const COLORREF faces[] = {kMainBlue, 0xF0B44E, kDarkBlue, 0xC8C8C8};
  FillRound(dc, rc, 4, faces[state]);
}

bool Button::WantsHandCursor() const { return !Plain(); }

void Button::Paint(HDC dc, const RECT& rc) {
  auto [text, color, enabled] = ReadTextState();
  TextLook look = Look();
  RECT tr = rc;
  if (Plain()) {
    FillSolid(dc, rc, GetSysColor(COLOR_BTNFACE));
    RECT fr = rc;
    UINT st = DFCS_BUTTONPUSH | (Pressed() ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &fr, DFC_BUTTON, st);
    if (Pressed()) OffsetRect(&tr, 1, 1);
    DrawTextIn(dc, text, tr, enabled ? color : GetSysColor(COLOR_GRAYTEXT), UiFont(look.size, look.bold),
               DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  // Disabled outranks pressed, and pressed outranks hot.
  int state = !enabled ? 3 : Pressed() ? 2 : Hot() ? 1 : 0;
  DrawButtonFace(dc, rc, Skin(), state);
  DrawTextIn(dc, text, tr, enabled ? color : 0xF4F4F4, UiFont(look.size, look.bold),
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace kit
