// A check box with its caption. A click toggles it, then raises the click event.
// kValueProp: 1 while ticked.
#pragma once
#include "kit/control.h"

namespace kit {

class CheckBox : public Control {
 public:
  using Control::Control;
  void SetChecked(bool checked);
  bool Checked() const;

 protected:
  void Paint(HDC dc, const RECT& rc) override;
  void OnClicked() override;
  bool WantsHandCursor() const override { return true; }
  intptr_t ValueLocked() const override { return checked_ ? 1 : 0; }

 private:
  bool checked_ = false;
};

}  // namespace kit
