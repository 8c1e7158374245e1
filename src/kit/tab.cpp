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
  if (page < 1 || page > static_cast<int>(panels_.size()) || !Hwnd()) return nullptr;
  // A page's panel is made with its page: a window shows sooner when pages it does not show
  // yet cost nothing.
  HWND& panel = panels_[page - 1];
  if (!panel) {
    RECT b = Bounds();
    panel = CreateWindowExA(0, "TolvrikPage", "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                            b.right - b.left, b.bottom - b.top, Hwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(page)), GetModuleHandleA(nullptr), nullptr);
  }
  return panel;
}

HWND Tab::CreateHandle(HWND parent) {
  HWND h = Control::CreateHandle(parent);
  if (h) panels_.assign(static_cast<size_t>(pageCount_), nullptr);
  return h;
}

void Tab::Sync() {
  int page = CurrentPage();
  Owner().RealizePage(page);
  if (HWND p = PagePanel(page)) SetWindowPos(p, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  for (int i = 1; i <= static_cast<int>(panels_.size()); ++i) {
    HWND other = panels_[i - 1];
    if (i == page || !other || !(GetWindowLongA(other, GWL_STYLE) & WS_VISIBLE)) continue;
    ShowWindow(other, SW_HIDE);
    // A page put away ends its controls' hover at once: a leave report may come late or never.
    Owner().PageHidden(i);
  }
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
