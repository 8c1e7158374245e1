// A timer bound to a handler (Window::OnTimer). Period in milliseconds; 0 stops it.
// An invisible child window; kValueProp: the period.
#pragma once
#include "kit/control.h"

namespace kit {

class Timer : public Control {
 public:
  using Control::Control;
  void SetPeriod(int ms);
  int Period() const;

 protected:
  HWND CreateHandle(HWND parent) override;
  void Sync() override;
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  intptr_t ValueLocked() const override { return period_; }

 private:
  int period_ = 0;
  int running_ = 0;  // UI thread: the period the system timer runs at
};

}  // namespace kit
