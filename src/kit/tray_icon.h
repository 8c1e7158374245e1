// The notification-area icon with its tip, its mouse events and a popup menu.
// The icon's messages go to a hidden child window of the owner window, named "托盘图标",
// whose text is the tip; kValueProp 1 while the icon is added. An add that fails (the
// taskbar not ready yet) is retried every kTrayRetryMs until it succeeds, and the icon is
// added again when Explorer restarts ("TaskbarCreated"), until Remove.
// Mouse events: 1 left button released, 2 left double-click, 3 right button released or
// the context-menu key. Another process can raise them by posting kTrayMessage to the
// hidden window with lParam WM_LBUTTONUP, WM_LBUTTONDBLCLK or WM_RBUTTONUP.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

inline constexpr UINT kTrayMessage = WM_APP + 0x41;
inline constexpr char kTrayWindowName[] = "托盘图标";
inline constexpr UINT kTrayRetryMs = 1000;

// Unit tests: replaces Shell_NotifyIconA (null restores it).
using TrayNotifyFn = BOOL(WINAPI*)(DWORD message, NOTIFYICONDATAA* data);
void SetTrayNotifyForTests(TrayNotifyFn fn);

class TrayIcon {
 public:
  TrayIcon() = default;
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon under `owner` (UI thread); false when the shell refused it for now (it is
  // retried). The icon handle is not owned.
  bool Add(HWND owner, HICON icon, std::string_view tip);
  void SetTip(std::string_view tip);
  std::string Tip() const { return tip_; }
  // Removes the icon and stops retrying (UI thread); harmless when not added.
  void Remove();
  // True while the icon is shown in the notification area.
  bool Added() const { return added_; }
  void OnEvent(std::function<void(int kind)> fn) { onEvent_ = std::move(fn); }
  HWND Hwnd() const { return hwnd_; }

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
  bool Notify(DWORD what);
  // Adds the icon afresh; on failure keeps retrying from a timer.
  void TryAdd(const char* traceOk, bool quietFailure = false);
  void Publish();
  HWND hwnd_ = nullptr;
  HICON icon_ = nullptr;
  std::string tip_;
  bool added_ = false;
  bool wanted_ = false;  // between Add and Remove
  std::function<void(int)> onEvent_;
};

// A popup menu of text items, each bound to a handler.
class PopupMenu {
 public:
  void Add(std::string_view text, std::function<void()> fn);
  void AddSeparator();
  // Pops the menu up at a screen point, tracking the right button, and runs the chosen
  // item's handler after the menu has closed (UI thread).
  void Popup(HWND owner, int x, int y);
  size_t Count() const { return items_.size(); }
  const std::string& ItemText(size_t i) const { return items_[i].text; }

 private:
  struct Item {
    std::string text;
    std::function<void()> fn;
    bool separator = false;
  };
  std::vector<Item> items_;
};

}  // namespace kit
