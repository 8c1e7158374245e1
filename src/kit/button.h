// A push button: skinned (artwork strip of normal, hot, pressed, disabled, or a drawn blue
// button) in skinned windows, the system look in plain windows.
#pragma once
#include "kit/control.h"

namespace kit {

class Button : public Control {
 public:
  using Control::Control;

 protected:
  void Paint(HDC dc, const RECT& rc) override;
  bool WantsHandCursor() const override;
};

// Draws a skinned button face (shared with the catalog list's button cells).
// state: 0 normal, 1 hot, 2 pressed, 3 disabled.
void DrawButtonFace(HDC dc, const RECT& rc, const std::string& skin, int state);

}  // namespace kit
