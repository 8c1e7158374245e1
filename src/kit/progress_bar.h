// A progress bar from 0 to 100. kValueProp: the position.
#pragma once
#include "kit/control.h"

namespace kit {

class ProgressBar : public Control {
 public:
  using Control::Control;
  // Clamped to 0-100.
  void SetPos(int pos);
  int Pos() const;

 protected:
  void Paint(HDC dc, const RECT& rc) override;
  intptr_t ValueLocked() const override { return pos_; }

 private:
  int pos_ = 0;
};

}  // namespace kit
