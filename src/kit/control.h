// Base of every control of the kit. A control is a model (text, colour, enabled, visible and
// a kind-specific value) under a small lock, plus a real child window that shows it.
// Setters are callable from any thread: they update the model at once and, off the UI thread,
// post kUiMessage to the control's window; the UI thread then applies the model. Getters read
// the model. The window text is always the control's current text.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "kit/window_desc.h"

namespace kit {

class Window;

// Window properties another process can read with GetPropA (values cast from HANDLE).
inline constexpr char kValueProp[] = "TolvrikValue";  // progress, check, selected, page, period, rows
inline constexpr char kColorProp[] = "TolvrikColor";  // text colour (COLORREF)

class Control {
 public:
  Control(Window& owner, const ControlDesc& desc);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  Kind GetKind() const { return kind_; }
  Window& Owner() const { return owner_; }
  HWND Hwnd() const { return hwnd_.load(); }
  int Page() const { return page_; }
  // Place within the parent (window client area or page area).
  RECT Bounds() const { return bounds_; }

  void SetText(std::string_view text);
  std::string Text() const;
  void SetColor(COLORREF color);
  COLORREF Color() const;
  void SetEnabled(bool enabled);
  bool Enabled() const;
  void SetVisible(bool visible);
  bool Visible() const;
  // Repaints the control (any thread).
  void Redraw();
  // The font the control draws its text with (lent to list cells).
  TextLook Look() const;
  // Its artwork name (skin), empty when drawn.
  const std::string& Skin() const { return skin_; }
  // Gives the control the keyboard focus (any thread).
  void Focus();

 protected:
  friend class Window;
  friend class Frame;
  friend LRESULT CALLBACK ControlProc(HWND, UINT, WPARAM, LPARAM);

  // Creates the child window (UI thread). Kinds with a system class override it.
  virtual HWND CreateHandle(HWND parent);
  // Draws the control in its own coordinates. Unless Opaque(), what lies below is drawn first.
  virtual void Paint(HDC dc, const RECT& rc) {}
  virtual bool Opaque() const { return false; }
  // Kind-specific messages; return true with `result` set when handled.
  virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) { return false; }
  // A click inside the control (left button down and up inside, while enabled).
  virtual void OnClicked();
  virtual bool WantsHandCursor() const { return (flags_ & kLink) != 0; }
  // Applies the model to the window (UI thread); kinds extend it and call the base.
  virtual void Sync();
  // The value published as kValueProp; under mu_.
  virtual intptr_t ValueLocked() const { return 0; }
  // Ends the hot look (UI thread): the pointer left, the control was clicked, hidden, or its
  // page was put away. Kinds with hot parts of their own extend it and call the base.
  virtual void EndHover();

  // What a painted control shows, read together under the lock.
  struct TextState {
    std::string text;
    COLORREF color;
    bool enabled;
  };
  TextState ReadTextState() const {
    std::lock_guard<std::mutex> lock(mu_);
    return {text_, color_, enabled_};
  }

  // Moves and sizes the control within its parent (UI thread). Only a frame following its
  // resizable window is moved, and only the UI thread reads a frame's place.
  void Place(const RECT& bounds);

  // Call after changing the model: applies now on the UI thread, else posts one sync.
  void Changed();
  void Invalidate();
  bool Hot() const { return hot_; }
  bool Pressed() const { return pressed_; }
  unsigned Flags() const { return flags_; }
  bool Plain() const;  // in a window with the system look

  mutable std::mutex mu_;
  std::string text_;
  COLORREF color_;
  bool enabled_ = true;
  bool visible_ = true;
  std::atomic<HWND> hwnd_{nullptr};  // read by workers, written by the UI thread
  std::string shownText_;  // UI thread: the text last given to the window

 private:
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void PaintWindow(HDC target);

  Window& owner_;
  std::string name_;
  Kind kind_;
  int page_;
  RECT bounds_;
  std::string skin_;
  int fontSize_;
  unsigned flags_;
  std::atomic<bool> syncPending_{false};
  bool hot_ = false, pressed_ = false;
};

// Asks the system to report the pointer's leaving `h` (WM_MOUSELEAVE) and says whether it now
// does. Wine accepts a request made while the pointer is elsewhere (a mouse move that came as
// a posted message) and then never reports a leave; Windows posts the leave at once. A hot
// look is shown only while this holds, or it could stay for good.
bool TrackPointerLeave(HWND h);
// Stops the report asked for above, if `h` has it.
void CancelPointerLeave(HWND h);

// The window procedure of every kit control window.
LRESULT CALLBACK ControlProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
// Registers the kit's window classes once.
void RegisterKitClasses();
inline constexpr char kControlClass[] = "TolvrikControl";

}  // namespace kit
