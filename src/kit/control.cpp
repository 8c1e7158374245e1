/*
 * Holds each control's model under mu_ and keeps the control's child window in step with it.
 * Setters change the model and call Changed. Changed runs Sync directly on the UI thread; from
 * other threads it posts at most one kUiMessage until Handle consumes it. Handle routes window
 * messages: paint, hover tracking through TrackPointerLeave, press and click, outside text
 * changes, and teardown. ControlProc binds each window to its Control on WM_NCCREATE.
 */
#include "kit/control.h"

#include <windowsx.h>

#include "kit/control_name.h"
#include "kit/draw.h"
#include "kit/ui_channel.h"
#include "kit/window.h"

namespace kit {

COLORREF DefaultTextColor(Kind kind, WindowStyle style);

// A colour equal to kDefaultColor is replaced by a default that depends on the control's kind and
// its window's style. The kDisabled and kHidden flags set the starting enabled and visible state.
Control::Control(Window& owner, const ControlDesc& d)
    : color_(d.color == kDefaultColor ? DefaultTextColor(d.kind, owner.Desc().style) : d.color), enabled_(!(d.flags & kDisabled)), visible_(!(d.flags & kHidden)), owner_(owner),
      name_(d.name), kind_(d.kind), page_(d.page), bounds_{d.left, d.top, d.left + d.width, d.top + d.height},
      skin_(d.skin ? d.skin : ""), fontSize_(d.fontSize), flags_(d.flags) {
  text_ = d.text ? d.text : "";
}

Control::~Control() = default;

void Control::SetText(std::string_view text) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Equal values return before Changed in every setter here, so a repeated set costs neither a
    // post nor a repaint.
    if (text_ == text) return;
    text_.assign(text);
  }
  Changed();
}

std::string Control::Text() const {
  std::lock_guard<std::mutex> lock(mu_);
  return text_;
}

void Control::SetColor(COLORREF color) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (color_ == color) return;
    color_ = color;
  }
  Changed();
}

COLORREF Control::Color() const {
  std::lock_guard<std::mutex> lock(mu_);
  return color_;
}

void Control::SetEnabled(bool enabled) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (enabled_ == enabled) return;
    enabled_ = enabled;
  }
  Changed();
}

bool Control::Enabled() const {
  std::lock_guard<std::mutex> lock(mu_);
  return enabled_;
}

void Control::SetVisible(bool visible) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (visible_ == visible) return;
    visible_ = visible;
  }
  Changed();
}

bool Control::Visible() const {
  std::lock_guard<std::mutex> lock(mu_);
  return visible_;
}

void Control::Redraw() { Changed(); }

// Changed on the UI thread does nothing until the window exists, because CreateHandle is followed
// elsewhere by the first sync.
void Control::Changed() {
  if (IsUiThread()) {
    if (hwnd_) Sync();
    return;
  }
  // One pending sync per control is enough: the UI thread reads the latest model.
  if (syncPending_.exchange(true)) return;
  HWND h = hwnd_;
  // If there is no window yet, or the post fails, the flag is reset so that a later Changed can
  // post again; otherwise every later call would be dropped.
  if (!h || !PostMessageA(h, kUiMessage, 0, 0)) syncPending_ = false;
}

void Control::Place(const RECT& bounds) {
  bounds_ = bounds;
  if (hwnd_)
    SetWindowPos(hwnd_, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::Invalidate() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// The model is copied under the lock and the window calls run without it. The shownText_
// comparison avoids resending unchanged text.
void Control::Sync() {
  std::string text;
  COLORREF color;
  bool enabled, visible;
  intptr_t value;
  {
    std::lock_guard<std::mutex> lock(mu_);
    text = text_;
    color = color_;
    enabled = enabled_;
    visible = visible_;
    value = ValueLocked();
  }
  if (!hwnd_) return;
  if (text != shownText_) {
    shownText_ = text;
    // DefWindowProcA is used directly so that Handle's WM_SETTEXT branch, which copies window text
    // back into the model, is not entered for the control's own text.
    DefWindowProcA(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SetPropA(hwnd_, kValueProp, reinterpret_cast<HANDLE>(value));
  SetPropA(hwnd_, kColorProp, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(color)));
  // Both sides are negated into bool, so any nonzero BOOL from IsWindowEnabled compares equal to
  // true.
  if (!IsWindowEnabled(hwnd_) != !enabled) EnableWindow(hwnd_, enabled);
  bool shown = (GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
  // SW_SHOWNA shows the control without activating anything.
  if (shown != visible) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// `this` travels as the creation parameter, so ControlProc can bind the window on WM_NCCREATE.
HWND Control::CreateHandle(HWND parent) {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return CreateWindowExA(0, kControlClass, "", style, bounds_.left, bounds_.top, bounds_.right - bounds_.left,
                         bounds_.bottom - bounds_.top, parent, nullptr, GetModuleHandleA(nullptr), this);
}

void Control::OnClicked() { owner_.RaiseClick(*this); }

// Layers are drawn in order into a band buffer: what lies below (unless opaque), the control
// itself, then what the owner draws above it.
void Control::PaintWindow(HDC target) {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  PaintInBands(target, rc, [&](HDC dc) {
    if (!Opaque()) owner_.PaintBelow(*this, dc);
    Paint(dc, rc);
    owner_.PaintAbove(*this, dc);
  });
}

LRESULT Control::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (OnMessage(msg, wp, lp, result)) return result;
  switch (msg) {
    case kUiMessage:
      if (wp == 0) {
        // The flag is cleared before Sync, so a Changed from another thread during Sync posts
        // again instead of being lost.
        syncPending_ = false;
        Sync();
      }
      return 0;
    case WM_SETTEXT: {
      // Someone else set the window text: keep the model in step.
      const char* t = reinterpret_cast<const char*>(lp);
      {
        std::lock_guard<std::mutex> lock(mu_);
        text_ = t ? t : "";
        // shownText_ is set too, so the next Sync does not send the same text back to the window.
        shownText_ = text_;
      }
      LRESULT r = DefWindowProcA(hwnd_, msg, wp, lp);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return r;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      PaintWindow(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintWindow(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_NCHITTEST:
      // On the edge of a resizable skinned window the window below answers (it sizes itself).
      if (owner_.SizingEdge(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) return HTTRANSPARENT;
      break;
    case WM_MOUSEMOVE:
      // Asked again on every move: another window's request may have taken the report over.
      if (TrackPointerLeave(hwnd_)) {
        if (!hot_) {
          hot_ = true;
          InvalidateRect(hwnd_, nullptr, FALSE);
        }
      } else {
        EndHover();
      }
      return 0;
    case WM_MOUSELEAVE:
      EndHover();
      return 0;
    case WM_SHOWWINDOW:
      if (!wp) EndHover();
      break;
    case WM_LBUTTONDOWN:
      // A disabled control ignores presses, so no capture is taken and no click can follow.
      if (!Enabled()) return 0;
      pressed_ = true;
      SetCapture(hwnd_);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      bool was = pressed_;
      pressed_ = false;
      if (GetCapture() == hwnd_) ReleaseCapture();
      InvalidateRect(hwnd_, nullptr, FALSE);
      RECT rc;
      GetClientRect(hwnd_, &rc);
      POINT pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      // A click ends the hover: what it opens or shows next starts without a stale hot look.
      EndHover();
      if (was && PtInRect(&rc, pt) && Enabled()) OnClicked();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing capture before the button comes up clears the press, so the later WM_LBUTTONUP has
      // `was` false and raises no click.
      if (pressed_) {
        pressed_ = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return 0;
    case WM_KEYDOWN:
      // Esc belongs to the window, whichever control has the focus.
      if (wp == VK_ESCAPE) {
        SendMessageA(GetAncestor(hwnd_, GA_ROOT), msg, wp, lp);
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (WantsHandCursor() && Enabled()) {
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_NCDESTROY: {
      ClearControlName(hwnd_);
      RemovePropA(hwnd_, kValueProp);
      RemovePropA(hwnd_, kColorProp);
      HWND h = hwnd_;
      // hwnd_ is cleared before the default handling, so later Changed calls from any thread stop
      // posting, and ControlProc sends any further messages straight to DefWindowProcA.
      hwnd_ = nullptr;
      return DefWindowProcA(h, msg, wp, lp);
    }
  }
  return DefWindowProcA(hwnd_, msg, wp, lp);
}

void Control::EndHover() {
  if (!hot_) return;
  hot_ = false;
  CancelPointerLeave(hwnd_);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

namespace {
// TME_QUERY fills `q` with the current leave request of the calling thread. This holds only when
// that request is for `h`.
bool TracksLeaveOf(HWND h) {
  TRACKMOUSEEVENT q = {sizeof q, TME_QUERY, nullptr, 0};
  return TrackMouseEvent(&q) && q.hwndTrack == h && (q.dwFlags & TME_LEAVE);
}
}  // namespace

bool TrackPointerLeave(HWND h) {
  // If `h` already holds the request, nothing is asked again. Otherwise the request is made and
  // then checked, since acceptance alone does not prove a leave will be reported.
  if (TracksLeaveOf(h)) return true;
  TRACKMOUSEEVENT t = {sizeof t, TME_LEAVE, h, 0};
  return TrackMouseEvent(&t) && TracksLeaveOf(h);
}

void CancelPointerLeave(HWND h) {
  // Cancels only when `h` holds the request, so another window's request is never cancelled.
  if (!TracksLeaveOf(h)) return;
  TRACKMOUSEEVENT t = {sizeof t, TME_LEAVE | TME_CANCEL, h, 0};
  TrackMouseEvent(&t);
}

LRESULT CALLBACK ControlProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* c = reinterpret_cast<Control*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    // On WM_NCCREATE the Control comes from CreateHandle's creation parameter and is stored for
    // later messages. Messages that arrive before it find no Control and go to DefWindowProcA.
    c = static_cast<Control*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(c));
    c->hwnd_ = h;
  }
  if (!c || !c->hwnd_) return DefWindowProcA(h, msg, wp, lp);
  return c->Handle(msg, wp, lp);
}

}  // namespace kit

namespace kit {

bool Control::Plain() const { return owner_.Desc().style != WindowStyle::Skinned; }

TextLook Control::Look() const {
  TextLook look;
  // A font size of 0 picks 12 in plain windows and 14 in skinned ones.
  look.size = fontSize_ ? fontSize_ : (Plain() ? 12 : 14);
  look.bold = (flags_ & kBold) != 0;
  return look;
}

void Control::Focus() {
  HWND h = hwnd_;
  // The handle is captured now, and the window is checked again on the UI thread in case it was
  // destroyed in between.
  RunOnUi([h] {
    if (IsWindow(h)) SetFocus(h);
  });
}

COLORREF DefaultTextColor(Kind kind, WindowStyle style) {
  // Image buttons are white in any window style. Otherwise, plain windows use the system
  // button-text colour; in skinned windows, buttons and frames are white and the rest are dark
  // grey.
  if (kind == Kind::ImageButton) return 0xFFFFFF;  // always over its own blue skin
  if (style != WindowStyle::Skinned) return GetSysColor(COLOR_BTNTEXT);
  switch (kind) {
    case Kind::ImageButton:
    case Kind::Button:
      return 0xFFFFFF;
    case Kind::Frame:
      return 0xFFFFFF;
    default:
      return 0x333333;
  }
}

}  // namespace kit
