// A page control whose page is switched only by code. Each page is a child panel of the
// tab; the controls of page n are children of panel n and only the current panel is shown.
// kValueProp: the current page (1-based).
#pragma once
#include <vector>

#include "kit/control.h"

namespace kit {

class Tab : public Control {
 public:
  Tab(Window& owner, const ControlDesc& desc, int pageCount);
  // Shows page `page` (1..PageCount()); other numbers are ignored.
  void SetPage(int page);
  int CurrentPage() const;
  int PageCount() const { return pageCount_; }
  // The panel window of a page, made when first asked for (UI thread, after creation).
  HWND PagePanel(int page) const;

 protected:
  HWND CreateHandle(HWND parent) override;
  void Sync() override;
  bool Opaque() const override { return true; }
  void Paint(HDC dc, const RECT& rc) override;
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  intptr_t ValueLocked() const override { return page_; }

 private:
  int pageCount_;
  int page_ = 1;
  mutable std::vector<HWND> panels_;  // null until made
};

}  // namespace kit
