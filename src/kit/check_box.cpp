/*
 * Keeps the ticked state in the control's model: a click flips it before the base click event is
 * raised. The box is painted either with the system's check frame or as a rounded blue box with a
 * white tick, and the caption sits to its right.
 */
#include "kit/check_box.h"

#include "kit/draw.h"

namespace kit {

void CheckBox::SetChecked(bool checked) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Setting the same state returns early, so no sync or repaint follows.
    if (checked_ == checked) return;
    checked_ = checked;
  }
  Changed();
}

bool CheckBox::Checked() const {
  std::lock_guard<std::mutex> lock(mu_);
  return checked_;
}

void CheckBox::OnClicked() {
  // The toggle happens before the click event is raised, so handlers read the new state.
  SetChecked(!Checked());
  Control::OnClicked();
}

void CheckBox::Paint(HDC dc, const RECT& rc) {
  auto [text, color, enabled] = ReadTextState();
  bool checked = Checked();
  const int box = 14;
  // The 14-pixel box is centred vertically, 1 pixel from the left. The caption starts 6 pixels
  // past the box, at x = 21.
  int top = (rc.bottom - box) / 2;
  RECT br = {1, top, 1 + box, top + box};
  if (Plain()) {
    UINT st = DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0) | (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &br, DFC_BUTTON, st);
  } else {
    COLORREF edge = !enabled ? 0xC8C8C8 : (Hot() || checked) ? kMainBlue : 0xB0B0B0;
    FillRound(dc, br, 3, checked ? kMainBlue : 0xFFFFFF, edge);
    if (checked) {
      HPEN pen = CreatePen(PS_SOLID, 2, 0xFFFFFF);
      HGDIOBJ old = SelectObject(dc, pen);
      MoveToEx(dc, br.left + 3, br.top + 7, nullptr);
      LineTo(dc, br.left + 6, br.top + 10);
      LineTo(dc, br.left + 11, br.top + 4);
      SelectObject(dc, old);
      DeleteObject(pen);
    }
  }
  RECT tr = rc;
  tr.left = br.right + 6;
  TextLook look = Look();
  DrawTextIn(dc, text, tr, enabled ? color : 0xA0A0A0, UiFont(look.size, look.bold),
             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

}  // namespace kit
