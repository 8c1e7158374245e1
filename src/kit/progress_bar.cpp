/*
 * Keeps a position clamped to 0-100 under the mutex and draws it either as a sunken classic bar or
 * as a rounded track with a rounded blue fill.
 */
#include "kit/progress_bar.h"

#include "kit/draw.h"

namespace kit {

void ProgressBar::SetPos(int pos) {
  if (pos < 0) pos = 0;
  if (pos > 100) pos = 100;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (pos_ == pos) return;
    pos_ = pos;
  }
  Changed();
}

int ProgressBar::Pos() const {
  std::lock_guard<std::mutex> lock(mu_);
  return pos_;
}

void ProgressBar::Paint(HDC dc, const RECT& rc) {
  int pos = Pos();
  // Bars 20 pixels or taller get radius 4; shorter ones get half their height.
  int radius = rc.bottom >= 20 ? 4 : rc.bottom / 2;
  if (Plain()) {
    FillSolid(dc, rc, 0xE6E6E6);
    RECT edge = rc;
    DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    RECT fill = {rc.left + 1, rc.top + 1, rc.left + 1 + (rc.right - rc.left - 2) * pos / 100, rc.bottom - 1};
    if (fill.right > fill.left) FillSolid(dc, fill, 0x2FB23C);  // the classic green
    return;
  }
  FillRound(dc, rc, radius, 0xEDE7E3);
  RECT fill = rc;
  fill.right = rc.left + (rc.right - rc.left) * pos / 100;
  // A fill narrower than two radii cannot be rounded, so it is drawn square: 30% of a 20-wide bar
  // gives 6 pixels, under 8.
  if (fill.right - fill.left >= 2 * radius) {
    FillRound(dc, fill, radius, kMainBlue);
  } else if (fill.right > fill.left) {
    FillSolid(dc, fill, kMainBlue);
  }
}

}  // namespace kit
