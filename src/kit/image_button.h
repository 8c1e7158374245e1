// A skinned button: its artwork strip holds five states stacked from the top
// (normal, hot, pressed, selected, disabled); the caption is drawn over it.
// kValueProp: 1 while selected.
#pragma once
#include "kit/control.h"

namespace kit {

class ImageButton : public Control {
 public:
  using Control::Control;
  void SetSelected(bool selected);
  bool Selected() const;

 protected:
  void Paint(HDC dc, const RECT& rc) override;
  bool WantsHandCursor() const override { return true; }
  intptr_t ValueLocked() const override { return selected_ ? 1 : 0; }

 private:
  bool selected_ = false;
};

}  // namespace kit
