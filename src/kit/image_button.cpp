/*
 * Keeps a selected flag under the control's mutex and paints one of five states, either as a band
 * of the skin artwork or, without artwork, as a rounded face in a fixed colour, with the caption
 * drawn over it. SetSelected calls Changed only when the flag actually flips.
 */
#include "kit/image_button.h"

#include "kit/artwork.h"
#include "kit/draw.h"

namespace kit {

void ImageButton::SetSelected(bool selected) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (selected_ == selected) return;
    selected_ = selected;
  }
  Changed();
}

bool ImageButton::Selected() const {
  std::lock_guard<std::mutex> lock(mu_);
  return selected_;
}

void ImageButton::Paint(HDC dc, const RECT& rc) {
  auto [text, color, enabled] = ReadTextState();
  bool selected = Selected();
  // Strip order: normal, hot, pressed, selected, disabled.
  int state = !enabled ? 4 : Pressed() ? 2 : selected ? 3 : Hot() ? 1 : 0;
  auto art = Skin().empty() ? nullptr : Artwork(Skin());
  if (art && !art->frames.empty()) {
    const Image& img = *art->frames[0];
    // Each band is a fifth of the artwork's height: a 150-pixel strip gives 30-pixel bands, so
    // pressed starts at row 60.
    int h = img.Height() / 5;
    img.Draw(dc, 0, 0, rc.right, rc.bottom, 0, h * state, img.Width(), h);
  } else {
    static const COLORREF faces[] = {kMainBlue, 0xF0B44E, kDarkBlue, kDarkBlue, 0xC8C8C8};
    FillRound(dc, rc, 6, faces[state]);
  }
  if (!text.empty()) {
    TextLook look = Look();
    RECT tr = rc;
    // The pressed caption sinks one pixel.
    if (state == 2) OffsetRect(&tr, 0, 1);
    // kMultiLine puts the caption under an icon at the bottom of the skin.
    UINT format = DT_CENTER | DT_SINGLELINE | ((Flags() & kMultiLine) ? DT_BOTTOM : DT_VCENTER);
    if (Flags() & kMultiLine) tr.bottom -= 4;
    DrawTextIn(dc, text, tr, enabled ? color : 0xF4F4F4, UiFont(look.size, look.bold), format);
  }
}

}  // namespace kit
