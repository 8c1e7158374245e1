// A text with its colour; transparent over what lies below unless kOpaque.
#pragma once
#include "kit/control.h"

namespace kit {

class Label : public Control {
 public:
  using Control::Control;

 protected:
  void Paint(HDC dc, const RECT& rc) override;
  bool Opaque() const override { return (Flags() & kOpaque) != 0; }
};

}  // namespace kit
