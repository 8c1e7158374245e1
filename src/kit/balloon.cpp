/*
 * Shows a tracking balloon tooltip at a screen point on behalf of an invisible child control. Show
 * and Hide record the request under the mutex, bump a generation counter and call Changed. Sync
 * copies that state and touches the tooltip only when the generation differs from the last one it
 * applied. The tooltip window is created on first use, and a timer hides the balloon after ten
 * seconds.
 */
#include "kit/balloon.h"

#include <commctrl.h>

#include "kit/test_hooks.h"
#include "kit/window.h"

namespace kit {
namespace {
constexpr UINT_PTR kHideTimer = 1;
constexpr UINT kShowMs = 10000;
}

Balloon::~Balloon() {
  if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
}

HWND Balloon::CreateHandle(HWND parent) {
  return CreateWindowExA(0, kControlClass, "", WS_CHILD, 0, 0, 0, 0, parent, nullptr, GetModuleHandleA(nullptr),
                         static_cast<Control*>(this));
}

void Balloon::Show(int screenX, int screenY, std::string_view text, std::string_view title, int icon) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    x_ = screenX;
    y_ = screenY;
    text_.assign(text);
    title_.assign(title);
    icon_ = icon;
    showing_ = true;
    // Every Show bumps the generation, even with the same text, so Sync reapplies it and restarts
    // the hide timer.
    ++generation_;
  }
  TraceLine("Balloon " + std::to_string(screenX) + "," + std::to_string(screenY));
  Changed();
}

void Balloon::Hide() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    // A second Hide leaves the generation unchanged, so Sync has nothing to redo.
    if (!showing_) return;
    showing_ = false;
    ++generation_;
  }
  Changed();
}

bool Balloon::Showing() const {
  std::lock_guard<std::mutex> lock(mu_);
  return showing_;
}

void Balloon::Sync() {
  std::string text, title;
  int x, y, icon;
  bool showing;
  unsigned gen;
  {
    std::lock_guard<std::mutex> lock(mu_);
    text = text_;
    title = title_;
    x = x_;
    y = y_;
    icon = icon_;
    showing = showing_;
    gen = generation_;
    visible_ = false;  // the control window itself stays invisible
  }
  // Without a window handle nothing is applied and shownGeneration_ stays behind, so a later Sync
  // applies the pending state.
  if (Hwnd() && gen != shownGeneration_) {
    shownGeneration_ = gen;
    HWND top = GetAncestor(Hwnd(), GA_ROOT);
    if (!tip_) {
      // The common controls are loaded on first use: most runs show no balloon.
      static HMODULE common = [] {
        HMODULE m = LoadLibraryA("comctl32.dll");
        using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(m, "InitCommonControlsEx")));
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
        if (init) init(&icc);
        return m;
      }();
      (void)common;
      tip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_BALLOON | TTS_ALWAYSTIP, 0, 0, 0, 0, top, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    }
    TOOLINFOA ti = {};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    ti.hwnd = Hwnd();
    ti.uId = 1;
    ti.lpszText = const_cast<char*>(text.c_str());
    if (tip_) {
      // The old tool is deactivated and removed first, so a new Show replaces it rather than
      // adding a second one, and a hide leaves none.
      SendMessageA(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
      SendMessageA(tip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
      if (showing) {
        SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
        SendMessageA(tip_, TTM_SETMAXTIPWIDTH, 0, 400);  // honours the line ends of the text
        SendMessageA(tip_, TTM_SETTITLEA, icon, reinterpret_cast<LPARAM>(title.c_str()));
        SendMessageA(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
        SendMessageA(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
        // Setting the timer again with the same id restarts the countdown, so each Show gets the
        // full ten seconds.
        SetTimer(Hwnd(), kHideTimer, kShowMs, nullptr);
      } else {
        KillTimer(Hwnd(), kHideTimer);
      }
    }
  }
  Control::Sync();
}

bool Balloon::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg == WM_TIMER && wp == kHideTimer) {
    KillTimer(Hwnd(), kHideTimer);
    // Hide goes through the same generation path, so the next Sync removes the tool.
    Hide();
    result = 0;
    return true;
  }
  return false;
}

}  // namespace kit
