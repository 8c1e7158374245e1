#include "kit/tab.h"

#include "kit/draw.h"
#include "kit/window.h"

namespace kit {

Tab::Tab(Window& owner, const ControlDesc& desc, int pageCount)
    : Control(owner, desc), pageCount_(pageCount > 0 ? pageCount : 1) {}

void Tab::SetPage(int page) {
  if (page < 1 || page > pageCount_) return;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (page_ == page) return;
    page_ = page;
  }
  Changed();
}

int Tab::CurrentPage() const {
  std::lock_guard<std::mutex> lock(mu_);
  return page_;
}

HWND Tab::PagePanel(int page) const {
  if (page < 1 || page > static_cast<int>(panels_.size())) return nullptr;
  return panels_[page - 1];
}

HWND Tab::CreateHandle(HWND parent) {
  HWND h = Control::CreateHandle(parent);
  if (!h) return nullptr;
  RECT b = Bounds();
  for (int i = 1; i <= pageCount_; ++i) {
    HWND p = CreateWindowExA(0, "TolvrikPage", "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                             b.right - b.left, b.bottom - b.top, h, reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)),
                             GetModuleHandleA(nullptr), nullptr);
    panels_.push_back(p);
  }
  return h;
}

void Tab::Sync() {
  int page = CurrentPage();
  Owner().RealizePage(page);
  for (int i = 1; i <= static_cast<int>(panels_.size()); ++i) {
    HWND p = panels_[i - 1];
    if (i == page) {
      SetWindowPos(p, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
  }
  for (int i = 1; i <= static_cast<int>(panels_.size()); ++i)
    if (i != page) ShowWindow(panels_[i - 1], SW_HIDE);
  Control::Sync();
}

void Tab::Paint(HDC dc, const RECT& rc) { FillSolid(dc, rc, kPageColor); }

bool Tab::OnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  if (msg != WM_PAINT) return false;
  // The current page's panel covers the whole tab: nothing of the tab itself shows.
  PAINTSTRUCT ps;
  BeginPaint(Hwnd(), &ps);
  EndPaint(Hwnd(), &ps);
  result = 0;
  return true;
}

}  // namespace kit
