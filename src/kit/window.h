// A window built from its description table. Controls are reached by their description names
// through typed accessors: ui.Label("标签EX17").SetText("..."). An unknown name or a name of
// another kind is a programming error: it is reported on stderr and in the trace, and the
// program ends (FailUnknownControl).
//
// Threads: Create, Show*, RunModal and the On* bindings belong to the UI thread. The accessors
// and every control setter/getter may be called from any thread; Close() too.
#pragma once
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/window_desc.h"

namespace kit {

class Control;
class Frame;
class ImageButton;
class Label;
class Picture;
class CheckBox;
class ProgressBar;
class Tab;
class CatalogList;
class Button;
class EditBox;
class Timer;
class Balloon;
class FileDialog;

using Handler = std::function<void()>;

class Window : public std::enable_shared_from_this<Window> {
 public:
  // Builds the window and all its controls, hidden, centred on the screen (UI thread).
  // Returns null when the window cannot be created.
  static std::shared_ptr<Window> Create(const WindowDesc& desc);
  ~Window();

  // --- controls by name (any thread) ---
  kit::Frame& Frame(std::string_view name);
  kit::ImageButton& ImageButton(std::string_view name);
  kit::Label& Label(std::string_view name);
  kit::Picture& Picture(std::string_view name);
  kit::CheckBox& CheckBox(std::string_view name);
  kit::ProgressBar& ProgressBar(std::string_view name);
  kit::Tab& Tab(std::string_view name);
  kit::CatalogList& CatalogList(std::string_view name);
  kit::Button& Button(std::string_view name);
  kit::EditBox& Edit(std::string_view name);
  kit::Timer& Timer(std::string_view name);
  kit::Balloon& Balloon(std::string_view name);
  kit::FileDialog& FileDialog(std::string_view name);
  // The control of that name of any kind, or null (no failure).
  Control* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  // --- events (bind on the UI thread; handlers run on the UI thread) ---
  // A click of a button, image button, label, picture or check box.
  void OnClick(std::string_view name, Handler fn);
  // A button cell of a catalog list: 1-based row and column.
  void OnCellButton(std::string_view name, std::function<void(int row, int column)> fn);
  // A control button of a frame: 1 minimise, 2 close. Event 0 of the frame: its title double-clicked.
  void OnFrameButton(std::string_view name, std::function<void(int number)> fn);
  void OnFrameEvent0(std::string_view name, std::function<void(int value)> fn);
  void OnTimer(std::string_view name, Handler fn);
  // The user closes the window (close button, system close, Esc where allowed): true allows it.
  void OnClosing(std::function<bool()> fn) { closing_ = std::move(fn); }
  // The window is being destroyed.
  void OnDestroyed(Handler fn) { destroyed_ = std::move(fn); }
  // Runs once when the window has been painted for the first time (every pending paint done).
  void AfterFirstPaint(Handler fn) { afterPaint_.push_back(std::move(fn)); }
  // Any other message of the window itself (for example a registered message).
  void OnMessage(UINT msg, std::function<LRESULT(WPARAM, LPARAM)> fn) { messages_[msg] = std::move(fn); }

  // --- the window itself ---
  HWND Hwnd() const { return hwnd_; }
  const WindowDesc& Desc() const { return desc_; }
  bool Alive() const { return alive_; }
  // Shows it where it is; ShowCentred restores it from minimised or maximised and centres it.
  void Show();
  void ShowCentred();
  void Hide();
  // Shows the window and returns when it has been destroyed; meanwhile the thread's other
  // windows are disabled (UI thread).
  void RunModal();
  // As the user's close (the closing hook decides); any thread, never waits.
  void Close();
  // Destroys the window without asking (any thread, never waits).
  void Destroy();
  // Window rectangle on the screen.
  RECT ScreenRect() const;
  // For a resizable skinned window: the sizing hit-test code (HTLEFT ... HTBOTTOMRIGHT) of a
  // screen point on its edge; 0 elsewhere and for other windows.
  int SizingEdge(POINT screen) const;

  // Kit internals.
  void RaiseClick(Control& c);
  void RaiseCellButton(Control& c, int row, int column);
  void RaiseFrameButton(Control& c, int number);
  void RaiseFrameEvent0(Control& c, int value);
  void RaiseTimer(Control& c);
  // Draws, into dc (in c's coordinates), what lies below c: its parent's background and the
  // earlier controls of the same parent that overlap it.
  void PaintBelow(const Control& c, HDC dc);
  // Draws, into dc (in c's coordinates), what lies above c: the border of a resizable skinned
  // window, which a control reaching past a smaller window's edge must not hide.
  void PaintAbove(const Control& c, HDC dc);
  HWND ParentFor(const Control& c) const;
  // A page was put away: its controls lose their hot look (UI thread).
  void PageHidden(int page);
  // Makes the windows of a page's controls, or of every page, if not made yet (UI thread).
  void RealizePage(int page);
  void RealizeAll();
  static Window* FromHandle(HWND top);

 private:
  explicit Window(const WindowDesc& desc);
  friend LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM);
  template <typename T>
  T& Get(std::string_view name, Kind kind);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void PrepareFirstPaint();
  void PaintBackground(HDC dc, int page, POINT origin);
  bool Build();
  bool SkinnedResizable() const { return desc_.resizable && desc_.style == WindowStyle::Skinned; }
  void FollowSize(int width, int height);
  void ReleaseModal();

  WindowDesc desc_;
  HWND hwnd_ = nullptr;
  bool alive_ = false;
  bool painted_ = false;
  std::vector<bool> realized_;  // per page, 0 = the window's own controls
  std::shared_ptr<Window> self_;  // keeps the object while its window exists
  std::vector<HWND> modalDisabled_;  // windows RunModal disabled
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<std::string, Control*, std::less<>> byName_;
  std::map<std::string, Handler, std::less<>> clicks_, timers_;
  std::map<std::string, std::function<void(int, int)>, std::less<>> cellButtons_;
  std::map<std::string, std::function<void(int)>, std::less<>> frameButtons_, frameEvents_;
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> messages_;
  std::function<bool()> closing_;
  Handler destroyed_;
  std::vector<Handler> afterPaint_;
};

// Message-loop hook: handles Esc for kit windows (closes those whose description allows it,
// swallows it elsewhere). True when the message was consumed.
bool PreTranslate(MSG& msg);

// Reports an unknown control name (or a name of another kind) and ends the program.
[[noreturn]] void FailUnknownControl(const std::string& caption, std::string_view name, const char* kind);

}  // namespace kit
