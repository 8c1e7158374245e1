// A balloon tip shown at a screen point. An invisible child window whose text is the text
// last shown; kValueProp: 1 while the balloon shows.
#pragma once
#include "kit/control.h"

namespace kit {

class Balloon : public Control {
 public:
  using Control::Control;
  ~Balloon() override;
  // Shows `text` (lines split by "\r\n") pointing at screen point x, y; icon 0 none,
  // 1 information, 2 warning, 3 error. Any thread.
  void Show(int screenX, int screenY, std::string_view text, std::string_view title = "", int icon = 0);
  void Hide();
  bool Showing() const;

 protected:
  HWND CreateHandle(HWND parent) override;
  void Sync() override;
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  intptr_t ValueLocked() const override { return showing_ ? 1 : 0; }

 private:
  bool showing_ = false;
  int x_ = 0, y_ = 0, icon_ = 0;
  std::string title_;
  unsigned generation_ = 0, shownGeneration_ = 0;
  HWND tip_ = nullptr;  // UI thread
};

}  // namespace kit
