// The skinned frame of a window: its artwork (or a blue caption band over a white body)
// with the caption text and, in a window without system frame, the control buttons. Its buttons are child windows named
// "<frame>.最小化" and "<frame>.关闭". Minimise minimises the window, then raises frame
// button 1; close raises frame button 2, then closes the window as the user would.
// Dragging the title area moves the window; a double-click raises frame event 0. In a
// resizable window the frame follows the window's size and its buttons its right edge.
#pragma once
#include <memory>
#include <vector>

#include "kit/control.h"

namespace kit {

class Frame : public Control {
 public:
  Frame(Window& owner, const ControlDesc& desc);
  ~Frame() override;
  // Height of the draggable title area (pixels from the frame's top).
  static constexpr int kTitleHeight = 110;
  // Draws the frame (without its buttons) into dc at its own coordinates.
  void PaintFrame(HDC dc, const RECT& rc);

 protected:
  HWND CreateHandle(HWND parent) override;
  void Paint(HDC dc, const RECT& rc) override { PaintFrame(dc, rc); }
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  bool WantsHandCursor() const override { return false; }
  void OnClicked() override {}

 private:
  friend class FrameButton;
  void ButtonClicked(int number);
  // Height of the title band: the artwork's, or the drawn band's.
  int BandHeight() const;
  // Place of control button `number` in a frame `width` pixels wide.
  RECT ButtonPlace(int number, int width) const;
  std::vector<std::unique_ptr<Control>> buttons_;
};

}  // namespace kit
