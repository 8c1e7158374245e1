/*
 * Keeps one notification-area icon alive through a hidden child window of the owner. Proc turns
 * the shell's callback messages into event kinds, re-adds the icon on "TaskbarCreated", and drives
 * a retry timer while an add keeps failing. wanted_ is set by Add and cleared by Remove, and gates
 * re-adding. added_ mirrors the shell's state and is published as kValueProp. PopupMenu builds a
 * menu on demand from its items and runs the chosen handler afterwards.
 */
#include "kit/tray_icon.h"

#include <shellapi.h>

#include "kit/control.h"
#include "kit/control_name.h"
#include "kit/test_hooks.h"

namespace kit {
namespace {
constexpr UINT kIconId = 1;
constexpr UINT_PTR kRetryTimer = 1;
constexpr char kTrayClass[] = "TolvrikTray";
TrayNotifyFn g_notify = nullptr;
}  // namespace

void SetTrayNotifyForTests(TrayNotifyFn fn) { g_notify = fn; }

TrayIcon::~TrayIcon() {
  if (hwnd_ && IsWindow(hwnd_)) {
    Remove();
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
  }
}

LRESULT CALLBACK TrayIcon::Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // The object pointer is stored only after CreateWindowExA returns, so messages during creation
  // find null and go to DefWindowProcA.
  auto* self = reinterpret_cast<TrayIcon*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  static const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
  if (self && msg == kTrayMessage) {
    int kind = 0;
    // The low word of lParam carries the mouse message. Any other mouse message gives kind 0 and
    // is swallowed without an event.
    switch (LOWORD(lp)) {
      case WM_LBUTTONUP: kind = 1; break;
      case WM_LBUTTONDBLCLK: kind = 2; break;
      case WM_RBUTTONUP:
      case WM_CONTEXTMENU: kind = 3; break;
    }
    if (kind && self->onEvent_) self->onEvent_(kind);
    return 0;
  }
  // The owner window forwards this message to its children with zero parameters, so only the
  // message number matters here.
  if (self && msg == taskbarCreated) {
    if (self->wanted_) self->TryAdd("TrayIconAdded again");
    return 0;
  }
  if (self && msg == WM_TIMER && wp == kRetryTimer) {
    if (self->wanted_ && !self->added_) self->TryAdd("TrayIconAdded", true);
    // The timer stops once the icon is in or no longer wanted. While an add keeps failing it stays
    // armed.
    if (!self->wanted_ || self->added_) KillTimer(h, kRetryTimer);
    return 0;
  }
  // The window is going away before the object, so the icon is removed and hwnd_ cleared. The
  // destructor then does nothing more.
  if (msg == WM_NCDESTROY) {
    if (self) {
      self->Remove();
      self->hwnd_ = nullptr;
    }
    ClearControlName(h);
    RemovePropA(h, kValueProp);
  }
  return DefWindowProcA(h, msg, wp, lp);
}

bool TrayIcon::Notify(DWORD what) {
  NOTIFYICONDATAA nid = {};
  nid.cbSize = NOTIFYICONDATAA_V2_SIZE;  // understood from XP on
  nid.hWnd = hwnd_;
  nid.uID = kIconId;
  nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  nid.uCallbackMessage = kTrayMessage;
  nid.hIcon = icon_;
  // The tip is cut to the field's size, terminator included. A longer tip still shows in full as
  // the hidden window's text.
  lstrcpynA(nid.szTip, tip_.c_str(), sizeof nid.szTip);
  // A test hook replaces the shell call, leaving the rest of the record unchanged.
  return (g_notify ? g_notify : Shell_NotifyIconA)(what, &nid) != FALSE;
}

void TrayIcon::TryAdd(const char* traceOk, bool quietFailure) {
  // A new taskbar may have kept the icon, and an add that timed out may have made it all
  // the same: either would make this add fail.
  Notify(NIM_DELETE);
  added_ = Notify(NIM_ADD);
  // SetTimer with an id already running only resets it, so repeated failures keep a single retry
  // timer.
  if (!added_) SetTimer(hwnd_, kRetryTimer, kTrayRetryMs, nullptr);
  // Retries pass quietFailure, so "TrayIconLost" is traced once per failing run rather than on
  // every tick.
  if (added_ || !quietFailure) TraceLine(added_ ? traceOk : "TrayIconLost");
  Publish();
}

void TrayIcon::Publish() {
  SetPropA(hwnd_, kValueProp, reinterpret_cast<HANDLE>(static_cast<intptr_t>(added_ ? 1 : 0)));
}

bool TrayIcon::Add(HWND owner, HICON icon, std::string_view tip) {
  // The hidden window is made only on the first Add. Later calls just replace the icon and tip and
  // add again.
  if (!hwnd_) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kTrayClass;
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, kTrayClass, "", WS_CHILD, 0, 0, 0, 0, owner, nullptr, wc.hInstance, nullptr);
    if (!hwnd_) return false;
    // From here on Proc can reach this object.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetControlName(hwnd_, kTrayWindowName);
  }
  icon_ = icon;
  tip_.assign(tip);
  SetWindowTextA(hwnd_, tip_.c_str());
  wanted_ = true;
  TryAdd("TrayIconAdded");
  return added_;
}

void TrayIcon::SetTip(std::string_view tip) {
  tip_.assign(tip);
  if (!hwnd_) return;
  SetWindowTextA(hwnd_, tip_.c_str());
  // NIM_MODIFY resends icon, tip and callback together, because Notify always sets all three
  // flags.
  if (added_) Notify(NIM_MODIFY);
}

void TrayIcon::Remove() {
  wanted_ = false;
  if (hwnd_) KillTimer(hwnd_, kRetryTimer);
  // The property is cleared only when the icon was in. A never-added icon keeps whatever Publish
  // last set.
  if (!added_) return;
  Notify(NIM_DELETE);
  added_ = false;
  if (hwnd_) SetPropA(hwnd_, kValueProp, nullptr);
}

void PopupMenu::Add(std::string_view text, std::function<void()> fn) {
  items_.push_back(Item{std::string(text), std::move(fn), false});
}

void PopupMenu::AddSeparator() { items_.push_back(Item{std::string(), nullptr, true}); }

void PopupMenu::Popup(HWND owner, int x, int y) {
  std::string shown;
  // Example: items "Open", a separator and "Exit" trace as "Open|-|Exit".
  for (const Item& it : items_) shown += (shown.empty() ? "" : "|") + (it.separator ? std::string("-") : it.text);
  TraceLine("PopupMenu " + std::to_string(x) + "," + std::to_string(y) + " " + shown);
  HMENU menu = CreatePopupMenu();
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].separator)
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuA(menu, MF_STRING, i + 1, items_[i].text.c_str());
  }
  // The usual dance so the menu closes when the user clicks elsewhere.
  SetForegroundWindow(owner);
  UINT chosen = TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, owner, nullptr);
  // Posting WM_NULL lets the owner process a message so the menu's next showing behaves.
  PostMessageA(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
  // Ids are checked against the current item count, and items without a handler do nothing.
  if (chosen >= 1 && chosen <= items_.size() && items_[chosen - 1].fn) {
    auto fn = items_[chosen - 1].fn;  // the handler may replace the menu
    fn();
  }
}

}  // namespace kit
