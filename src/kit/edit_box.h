// A single-line edit box (the system's edit control, subclassed). Its text colour is
// settable; the model follows what the user types.
#pragma once
#include "kit/control.h"

namespace kit {

class EditBox : public Control {
 public:
  using Control::Control;
  // WM_CTLCOLOREDIT / WM_CTLCOLORSTATIC of the parent (UI thread).
  HBRUSH CtlColor(HDC dc);

 protected:
  HWND CreateHandle(HWND parent) override;
  void Sync() override;

 private:
  static LRESULT CALLBACK SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
  WNDPROC original_ = nullptr;
};

}  // namespace kit
