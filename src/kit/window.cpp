/*
 * Builds a top-level window from a WindowDesc: each control is made from its descriptor, indexed
 * by name, and given its window page by page. Creation runs in a fixed order: Create, then Build,
 * which makes the controls and realizes page 0 with the first page, then the first WM_PAINT, whose
 * timer tick realizes the remaining pages and runs afterPaint_. self_ keeps the object alive while
 * its HWND exists and is dropped at WM_NCDESTROY, which also clears alive_. Controls report events
 * through the Raise methods to handlers registered by name. The window paints backgrounds for
 * itself, its pages and controls that draw what lies below them.
 */
#include "kit/window.h"

#include <windowsx.h>

#include <cstdio>

#include "kit/balloon.h"
#include "kit/button.h"
#include "kit/catalog_list.h"
#include "kit/check_box.h"
#include "kit/control.h"
#include "kit/control_name.h"
#include "kit/draw.h"
#include "kit/edit_box.h"
#include "kit/file_dialog.h"
#include "kit/frame.h"
#include "kit/image_button.h"
#include "kit/label.h"
#include "kit/picture.h"
#include "kit/progress_bar.h"
#include "kit/tab.h"
#include "kit/test_hooks.h"
#include "kit/timer.h"
#include "kit/working_set.h"
#include "kit/artwork.h"
#include "kit/tray_icon.h"
#include "kit/ui_channel.h"

namespace kit {
namespace {
constexpr char kWindowClass[] = "TolvrikWindow";
constexpr char kPageClass[] = "TolvrikPage";
// The id of the window's own one-shot timer, set on the first paint.
constexpr UINT_PTR kPaintedTimer = 0x7F01;

// Used only in the text of FailUnknownControl.
const char* KindName(Kind k) {
  switch (k) {
    case Kind::Frame: return "Frame";
    case Kind::ImageButton: return "ImageButton";
    case Kind::Label: return "Label";
    case Kind::Picture: return "Picture";
    case Kind::CheckBox: return "CheckBox";
    case Kind::ProgressBar: return "ProgressBar";
    case Kind::Tab: return "Tab";
    case Kind::CatalogList: return "CatalogList";
    case Kind::Button: return "Button";
    case Kind::Edit: return "Edit";
    case Kind::Timer: return "Timer";
    case Kind::Balloon: return "Balloon";
    case Kind::FileDialog: return "FileDialog";
  }
  return "?";
}

std::unique_ptr<Control> MakeControl(Window& w, const ControlDesc& d) {
  switch (d.kind) {
    case Kind::Frame: return std::make_unique<kit::Frame>(w, d);
    case Kind::ImageButton: return std::make_unique<kit::ImageButton>(w, d);
    case Kind::Label: return std::make_unique<kit::Label>(w, d);
    case Kind::Picture: return std::make_unique<kit::Picture>(w, d);
    case Kind::CheckBox: return std::make_unique<kit::CheckBox>(w, d);
    case Kind::ProgressBar: return std::make_unique<kit::ProgressBar>(w, d);
    // A tab gets the window's page count from its WindowDesc, not from its own descriptor.
    case Kind::Tab: return std::make_unique<kit::Tab>(w, d, w.Desc().pageCount);
    case Kind::CatalogList: return std::make_unique<kit::CatalogList>(w, d);
    case Kind::Button: return std::make_unique<kit::Button>(w, d);
    case Kind::Edit: return std::make_unique<kit::EditBox>(w, d);
    case Kind::Timer: return std::make_unique<kit::Timer>(w, d);
    case Kind::Balloon: return std::make_unique<kit::Balloon>(w, d);
    case Kind::FileDialog: return std::make_unique<kit::FileDialog>(w, d);
  }
  return nullptr;
}

// Kinds that draw nothing another control could lie on.
bool DrawsBelowOthers(Kind k) {
  return k == Kind::Frame || k == Kind::Picture || k == Kind::Label || k == Kind::ImageButton ||
         k == Kind::ProgressBar || k == Kind::Button || k == Kind::CheckBox;
}

// EnumChildWindows visits children of children too, so tray windows anywhere below the window get
// the message.
BOOL CALLBACK ForwardToChild(HWND h, LPARAM msg) {
  SendMessageA(h, static_cast<UINT>(msg), 0, 0);
  return TRUE;
}

UINT TaskbarCreatedMessage() {
  static UINT m = RegisterWindowMessageA("TaskbarCreated");
  return m;
}
}  // namespace

LRESULT CALLBACK WindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK PageProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

// The static flag registers the classes once per process. The three classes share one structure,
// so pages and controls get the arrow cursor and double-click messages but no icons.
void RegisterKitClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  HINSTANCE inst = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc = {sizeof wc};
  wc.hInstance = inst;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpfnWndProc = WindowProc;
  wc.lpszClassName = kWindowClass;
  wc.hIcon = static_cast<HICON>(LoadImageA(inst, "APPICON", IMAGE_ICON, 32, 32, LR_SHARED));
  wc.hIconSm = SmallIcon("APPICON");
  wc.style = CS_DBLCLKS;
  RegisterClassExA(&wc);
  wc.hIcon = wc.hIconSm = nullptr;
  wc.lpfnWndProc = PageProc;
  wc.lpszClassName = kPageClass;
  RegisterClassExA(&wc);
  wc.lpfnWndProc = ControlProc;
  wc.lpszClassName = kControlClass;
  RegisterClassExA(&wc);
}

// Never returns, because ExitProcess ends the process with code 3. Callers such as Get may
// therefore use the control unchecked after it.
void FailUnknownControl(const std::string& caption, std::string_view name, const char* kind) {
  std::string text = "kit: window \"" + caption + "\" has no " + kind + " named \"" + std::string(name) + "\"";
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  TraceLine(text);
  OutputDebugStringA(text.c_str());
  ExitProcess(3);
}

Window::Window(const WindowDesc& desc) : desc_(desc) {}
Window::~Window() = default;

std::shared_ptr<Window> Window::Create(const WindowDesc& desc) {
  SetUiThread();
  RegisterKitClasses();
  std::shared_ptr<Window> w(new Window(desc));
  // The window holds a strong reference to itself, so its owner may drop its own. WindowProc
  // releases it at WM_NCDESTROY.
  w->self_ = w;
  if (!w->Build()) {
    w->self_.reset();
    return nullptr;
  }
  return w;
}

bool Window::Build() {
  DWORD style = 0, ex = 0;
  switch (desc_.style) {
    case WindowStyle::Skinned:
      style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
      break;
    case WindowStyle::Plain:
      style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
      break;
    case WindowStyle::PlainMin:
      style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
      break;
  }
  if (desc_.inTaskbar) ex |= WS_EX_APPWINDOW;
  // A framed window's size is its outer size, frame included, as the designer gives it;
  // a skinned window has no frame, so both are the same.
  RECT r = {0, 0, desc_.width, desc_.height};
  // WS_POPUP has no frame, and this runs before WS_THICKFRAME is added, so the sizing frame adds
  // nothing to the size.
  if (desc_.style == WindowStyle::Skinned) AdjustWindowRectEx(&r, style, FALSE, ex);
  // The system sizes only windows with a sizing frame; a skinned one keeps no room for it
  // (WM_NCCALCSIZE) and finds its edges itself (WM_NCHITTEST).
  if (SkinnedResizable()) style |= WS_THICKFRAME;
  int w = r.right - r.left, h = r.bottom - r.top;
  // Centred on the primary screen.
  int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  for (const ControlDesc& d : desc_.controls) {
    // Controls are made before the window so that PrepareFirstPaint can look them up and
    // WM_NCCREATE finds a complete object.
    auto c = MakeControl(*this, d);
    byName_.emplace(c->Name(), c.get());
    controls_.push_back(std::move(c));
  }
  // Must follow the loop above, because it asks each control for its Look through Find.
  PrepareFirstPaint();
  hwnd_ = CreateWindowExA(ex, kWindowClass, desc_.caption, style, x, y, w, h, nullptr, nullptr,
                          GetModuleHandleA(nullptr), this);
  if (!hwnd_) return false;
  alive_ = true;
  // The window's own controls first (the tab makes its pages), then the pages' controls;
  // within a parent, later controls lie above earlier ones.
  realized_.assign(static_cast<size_t>(desc_.pageCount > 0 ? desc_.pageCount : 0) + 1, false);
  RealizePage(0);
  if (desc_.deferHiddenPages)
    RealizePage(1);
  else
    RealizeAll();
  return true;
}

// What the first paint shows (the window's own controls and the first page) is prepared on a
// worker while the windows are being made.
void Window::PrepareFirstPaint() {
  std::vector<std::string> names;
  std::vector<PreparedText> texts;
  if (desc_.background) names.emplace_back(desc_.background);
  for (const ControlDesc& d : desc_.controls) {
    // Only what the first paint can show is prepared: page 0 and page 1, never hidden controls.
    if (d.page > 1 || (d.flags & kHidden)) continue;
    if (d.skin && *d.skin) names.emplace_back(d.skin);
    if (d.text && *d.text && d.kind != Kind::FileDialog) texts.push_back({d.text, Find(d.name)->Look()});
  }
  PrepareArtwork(std::move(names), std::move(texts));
}

void Window::RealizePage(int page) {
  if (page < 0 || page >= static_cast<int>(realized_.size()) || realized_[page]) return;
  // Set before creating anything: a tab's Sync may call RealizePage for its current page from
  // inside this loop, and a repeat call then returns at once.
  realized_[page] = true;
  for (auto& c : controls_) {
    if (c->Page() != page || c->Hwnd()) continue;
    HWND parent = ParentFor(*c);
    // ParentFor returns null when the page's tab is missing; the process then exits instead of
    // creating a parentless control.
    if (!parent) FailUnknownControl(desc_.caption, c->Name(), "page parent for");
    HWND ch = c->CreateHandle(parent);
    // A control that fails to create is skipped and keeps no handle.
    if (!ch) continue;
    c->hwnd_ = ch;
    SetControlName(ch, c->Name());
    // Raised to the top so that, within a parent, later controls lie above earlier ones, which
    // PaintBelow relies on.
    SetWindowPos(ch, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    c->Sync();
  }
}

void Window::RealizeAll() {
  for (int p = 0; p < static_cast<int>(realized_.size()); ++p) RealizePage(p);
}

HWND Window::ParentFor(const Control& c) const {
  if (c.Page() == 0) return hwnd_;
  if (!desc_.tab) return nullptr;
  Control* t = Find(desc_.tab);
  // desc_.tab must name a Tab; any other kind counts as no parent.
  if (!t || t->GetKind() != Kind::Tab) return nullptr;
  return static_cast<kit::Tab*>(t)->PagePanel(c.Page());
}

void Window::PageHidden(int page) {
  // Unrealized controls have nothing to end.
  for (auto& c : controls_)
    if (c->Page() == page && c->Hwnd()) c->EndHover();
}

Control* Window::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// FailUnknownControl exits on a wrong name or kind, so the cast only ever sees a control of type
// T.
template <typename T>
T& Window::Get(std::string_view name, Kind kind) {
  Control* c = Find(name);
  if (!c || c->GetKind() != kind) FailUnknownControl(desc_.caption, name, KindName(kind));
  return *static_cast<T*>(c);
}

kit::Frame& Window::Frame(std::string_view n) { return Get<kit::Frame>(n, Kind::Frame); }
kit::ImageButton& Window::ImageButton(std::string_view n) { return Get<kit::ImageButton>(n, Kind::ImageButton); }
kit::Label& Window::Label(std::string_view n) { return Get<kit::Label>(n, Kind::Label); }
kit::Picture& Window::Picture(std::string_view n) { return Get<kit::Picture>(n, Kind::Picture); }
kit::CheckBox& Window::CheckBox(std::string_view n) { return Get<kit::CheckBox>(n, Kind::CheckBox); }
kit::ProgressBar& Window::ProgressBar(std::string_view n) { return Get<kit::ProgressBar>(n, Kind::ProgressBar); }
kit::Tab& Window::Tab(std::string_view n) { return Get<kit::Tab>(n, Kind::Tab); }
kit::CatalogList& Window::CatalogList(std::string_view n) { return Get<kit::CatalogList>(n, Kind::CatalogList); }
kit::Button& Window::Button(std::string_view n) { return Get<kit::Button>(n, Kind::Button); }
kit::EditBox& Window::Edit(std::string_view n) { return Get<kit::EditBox>(n, Kind::Edit); }
kit::Timer& Window::Timer(std::string_view n) { return Get<kit::Timer>(n, Kind::Timer); }
kit::Balloon& Window::Balloon(std::string_view n) { return Get<kit::Balloon>(n, Kind::Balloon); }
kit::FileDialog& Window::FileDialog(std::string_view n) { return Get<kit::FileDialog>(n, Kind::FileDialog); }

namespace {
void RequireName(const Window& w, std::string_view name) {
  if (!w.Find(name)) FailUnknownControl(w.Desc().caption, name, "control");
}
}  // namespace

void Window::OnClick(std::string_view name, Handler fn) {
  RequireName(*this, name);
  // A second registration for the same name replaces the first.
  clicks_[std::string(name)] = std::move(fn);
}
void Window::OnCellButton(std::string_view name, std::function<void(int, int)> fn) {
  RequireName(*this, name);
  cellButtons_[std::string(name)] = std::move(fn);
}
void Window::OnFrameButton(std::string_view name, std::function<void(int)> fn) {
  RequireName(*this, name);
  frameButtons_[std::string(name)] = std::move(fn);
}
void Window::OnFrameEvent0(std::string_view name, std::function<void(int)> fn) {
  RequireName(*this, name);
  frameEvents_[std::string(name)] = std::move(fn);
}
void Window::OnTimer(std::string_view name, Handler fn) {
  RequireName(*this, name);
  timers_[std::string(name)] = std::move(fn);
}

// Handlers may close the window; the object stays alive until they return.
void Window::RaiseClick(Control& c) {
  auto keep = shared_from_this();
  auto it = clicks_.find(c.Name());
  // A name with no handler, or an empty one, is ignored.
  if (it != clicks_.end() && it->second) it->second();
}
void Window::RaiseCellButton(Control& c, int row, int column) {
  auto keep = shared_from_this();
  auto it = cellButtons_.find(c.Name());
  if (it != cellButtons_.end() && it->second) it->second(row, column);
}
void Window::RaiseFrameButton(Control& c, int number) {
  auto keep = shared_from_this();
  auto it = frameButtons_.find(c.Name());
  if (it != frameButtons_.end() && it->second) it->second(number);
}
void Window::RaiseFrameEvent0(Control& c, int value) {
  auto keep = shared_from_this();
  auto it = frameEvents_.find(c.Name());
  if (it != frameEvents_.end() && it->second) it->second(value);
}
void Window::RaiseTimer(Control& c) {
  auto keep = shared_from_this();
  auto it = timers_.find(c.Name());
  if (it != timers_.end() && it->second) it->second();
}

void Window::Show() {
  HWND h = hwnd_;
  // Only the handle is captured, so the closure stays valid after the object is gone.
  RunOnUi([h] {
    ShowWindow(h, SW_SHOW);
    UpdateWindow(h);
  });
}

void Window::ShowCentred() {
  HWND h = hwnd_;
  RunOnUi([h] {
    if (!IsWindow(h)) return;
    // Restored first so that GetWindowRect gives the normal size to centre.
    if (IsIconic(h) || IsZoomed(h)) ShowWindow(h, SW_RESTORE);
    RECT r;
    GetWindowRect(h, &r);
    int w = r.right - r.left, ht = r.bottom - r.top;
    SetWindowPos(h, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - ht) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(h, SW_SHOW);
    UpdateWindow(h);
  });
}

void Window::Hide() {
  HWND h = hwnd_;
  RunOnUi([h] { ShowWindow(h, SW_HIDE); });
}

void Window::Close() {
  // Posted, so WM_CLOSE and its closing_ check run later on the window's thread.
  if (hwnd_) PostMessageA(hwnd_, WM_CLOSE, 0, 0);
}

void Window::Destroy() {
  HWND h = hwnd_;
  auto keep = shared_from_this();
  // `keep` holds the object until the closure has run on the UI thread.
  RunOnUi([h, keep] {
    keep->ReleaseModal();
    if (IsWindow(h)) DestroyWindow(h);
  });
}

RECT Window::ScreenRect() const {
  RECT r = {};
  if (hwnd_) GetWindowRect(hwnd_, &r);
  return r;
}

// Coordinates are in screen pixels. Edges are 4 pixels and corners reach 8 along each side.
// Example: a point 2 pixels inside the left edge and 6 below the top gives left and nearTop, so
// HTTOPLEFT. Outside the window, or away from the edges, it returns 0 and normal hit testing
// applies.
int Window::SizingEdge(POINT pt) const {
  if (!SkinnedResizable() || !hwnd_) return 0;
  constexpr int kEdge = 4, kCorner = 8;
  RECT r;
  GetWindowRect(hwnd_, &r);
  if (!PtInRect(&r, pt)) return 0;
  bool left = pt.x < r.left + kEdge, right = pt.x >= r.right - kEdge;
  bool top = pt.y < r.top + kEdge, bottom = pt.y >= r.bottom - kEdge;
  bool nearLeft = pt.x < r.left + kCorner, nearRight = pt.x >= r.right - kCorner;
  bool nearTop = pt.y < r.top + kCorner, nearBottom = pt.y >= r.bottom - kCorner;
  if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
  if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
  if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
  if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  if (top) return HTTOP;
  if (bottom) return HTBOTTOM;
  return 0;
}

namespace {
struct DisableList {
  HWND keep;
  std::vector<HWND> disabled;
};
// Only windows that were enabled are recorded, so ReleaseModal re-enables just those and not
// windows that were already disabled.
BOOL CALLBACK DisableOthers(HWND h, LPARAM l) {
  auto* d = reinterpret_cast<DisableList*>(l);
  if (h != d->keep && IsWindowEnabled(h)) {
    EnableWindow(h, FALSE);
    d->disabled.push_back(h);
  }
  return TRUE;
}
}  // namespace

void Window::RunModal() {
  auto keep = shared_from_this();
  // Every page exists before the loop starts, so no page is created mid-dialog.
  RealizeAll();
  DisableList list{hwnd_, {}};
  // EnumThreadWindows visits only this thread's top-level windows.
  EnumThreadWindows(GetCurrentThreadId(), DisableOthers, reinterpret_cast<LPARAM>(&list));
  modalDisabled_ = std::move(list.disabled);
  // Runs at once, because RunModal is on the UI thread.
  ShowCentred();
  MSG msg;
  // alive_ turns false at WM_NCDESTROY, ending the loop once the window is destroyed.
  while (alive_) {
    BOOL r = GetMessageA(&msg, nullptr, 0, 0);
    // 0 is WM_QUIT and -1 an error; both end the loop with the window possibly still alive.
    if (r <= 0) {
      if (r == 0) PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
      break;
    }
    if (PreTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  ReleaseModal();
  // Only reached alive after WM_QUIT or an error.
  if (alive_) DestroyWindow(hwnd_);
}

void Window::ReleaseModal() {
  // Before the modal window goes, so that activation can pass to the owner at once.
  for (HWND h : modalDisabled_)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  modalDisabled_.clear();
}

void Window::PaintBackground(HDC dc, int page, POINT origin) {
  RECT client;
  GetClientRect(hwnd_, &client);
  // Relative to the origin the caller set: a band of a buffer has its own.
  POINT old;
  // The offset is added to the dc's current origin, and the old origin is restored at the end.
  OffsetViewportOrgEx(dc, origin.x, origin.y, &old);
  if (page > 0) {
    // A page's background is flat, and the 4096 square covers any page panel without measuring it.
    RECT rc = {0, 0, 4096, 4096};
    FillSolid(dc, rc, kPageColor);
  } else if (desc_.style != WindowStyle::Skinned) {
    FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
  } else {
    // Skinned: the background artwork stretched over the client area, then a thin border.
    FillSolid(dc, client, kPageColor);
    if (desc_.background)
      if (auto art = Artwork(desc_.background); art && !art->frames.empty())
        art->frames[0]->Draw(dc, 0, 0, client.right, client.bottom);
    DrawBorder(dc, client);
  }
  SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

void Window::PaintBelow(const Control& c, HDC dc) {
  RECT cb = c.Bounds();
  // Drawn in c's coordinates. Example: c at (100,50) offsets the window's background by
  // (-100,-50).
  PaintBackground(dc, c.Page(), POINT{-cb.left, -cb.top});
  for (auto& d : controls_) {
    // Only controls made before c lie below it, so the walk stops at c.
    if (d.get() == &c) break;
    if (d->Page() != c.Page() || !DrawsBelowOthers(d->GetKind()) || !d->Hwnd()) continue;
    if (!(GetWindowLongA(d->Hwnd(), GWL_STYLE) & WS_VISIBLE)) continue;
    RECT db = d->Bounds(), overlap;
    if (!IntersectRect(&overlap, &db, &cb)) continue;
    int saved = SaveDC(dc);
    // Each lower control paints in its own coordinates, clipped to its own size; SaveDC/RestoreDC
    // undo both. Example: d at (90,40) under c at (100,50) is drawn at (-10,-10).
    OffsetViewportOrgEx(dc, db.left - cb.left, db.top - cb.top, nullptr);
    RECT local = {0, 0, db.right - db.left, db.bottom - db.top};
    IntersectClipRect(dc, 0, 0, local.right, local.bottom);
    d->Paint(dc, local);
    RestoreDC(dc, saved);
  }
}

void Window::PaintAbove(const Control& c, HDC dc) {
  // Redraws the window's border over a control, so a control touching the edge does not hide the
  // resizable window's border.
  if (!SkinnedResizable() || !c.Hwnd()) return;
  POINT at = {0, 0};
  MapWindowPoints(c.Hwnd(), hwnd_, &at, 1);
  RECT client;
  GetClientRect(hwnd_, &client);
  OffsetRect(&client, -at.x, -at.y);
  DrawBorder(dc, client);
}

// A resizable window's frames keep their distances to its right and bottom edges (the title
// band and its buttons follow the width); the other controls keep their places. Everything is
// painted again: the border, the band's end and the buttons moved.
void Window::FollowSize(int width, int height) {
  // controls_[i] matches desc_.controls[i], because Build makes them in the descriptors' order.
  for (size_t i = 0; i < controls_.size() && i < desc_.controls.size(); ++i) {
    Control& c = *controls_[i];
    if (c.GetKind() != Kind::Frame || c.Page() != 0 || !c.Hwnd()) continue;
    const ControlDesc& d = desc_.controls[i];
    // Example: design width 400, frame left 10 and width 380 keep a right margin of 10, so at
    // width 600 the right edge becomes 590. A window narrower than the margin clamps the frame to
    // zero width.
    int right = width - (desc_.width - d.left - d.width), bottom = height - (desc_.height - d.top - d.height);
    c.Place(RECT{d.left, d.top, right > d.left ? right : d.left, bottom > d.top ? bottom : d.top});
  }
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

Window* Window::FromHandle(HWND top) {
  char cls[64] = {};
  // The class is checked so that GWLP_USERDATA of a window from another class is never read as a
  // Window.
  if (!top || !GetClassNameA(top, cls, sizeof cls) || lstrcmpA(cls, kWindowClass) != 0) return nullptr;
  return reinterpret_cast<Window*>(GetWindowLongPtrA(top, GWLP_USERDATA));
}

LRESULT Window::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  // A registered message handler replaces all built-in handling of that message, WM_CLOSE and
  // WM_PAINT included.
  if (auto it = messages_.find(msg); it != messages_.end()) {
    auto keep = shared_from_this();
    return it->second(wp, lp);
  }
  switch (msg) {
    case WM_NCCALCSIZE:
      // Returning 0 for both forms of the message leaves no non-client area.
      if (SkinnedResizable()) return 0;  // the client area is the whole window
      break;
    case WM_NCACTIVATE:
      // Activation changes, but there is no system frame to repaint.
      if (SkinnedResizable()) return DefWindowProcA(hwnd_, msg, wp, -1);
      break;
    case WM_NCHITTEST:
      if (int edge = SizingEdge(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) return edge;
      break;
    case WM_SIZE:
      if (SkinnedResizable() && wp != SIZE_MINIMIZED) FollowSize(LOWORD(lp), HIWORD(lp));
      break;
    case WM_ERASEBKGND:
      // The background is painted whole in WM_PAINT, so erasing would only paint it twice.
      return 1;
    case WM_PAINT: {
      // The background is drawn once per exposure and never animates: no buffer needed.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      PaintBackground(dc, 0, POINT{0, 0});
      EndPaint(hwnd_, &ps);
      // Timer messages come after every pending paint: its tick marks the window painted.
      if (!painted_) {
        // painted_ stays true, so only the window's first paint starts the timer.
        painted_ = true;
        SetTimer(hwnd_, kPaintedTimer, USER_TIMER_MINIMUM, nullptr);
      }
      return 0;
    }
    case WM_TIMER:
      if (wp == kPaintedTimer) {
        KillTimer(hwnd_, kPaintedTimer);
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        // The peak working set is read here, not by whoever watches the trace, so that the
        // work that follows the paint does not count.
        TraceLine("FirstPaint " + std::to_string(now.QuadPart) + " " + std::to_string(PeakWorkingSetBytes()));
        auto keep = shared_from_this();
        RealizeAll();
        // Moved out first, so handlers that register more after-paint work do not change the
        // vector being walked.
        std::vector<Handler> later = std::move(afterPaint_);
        for (Handler& fn : later) fn();
        return 0;
      }
      break;
    case WM_PRINTCLIENT:
      // wParam carries the dc to draw into.
      PaintBackground(reinterpret_cast<HDC>(wp), 0, POINT{0, 0});
      return 0;
    case WM_KEYDOWN:
      // Esc reaches here only when the window itself has the focus. It is swallowed even when
      // escCloses is off.
      if (wp == VK_ESCAPE) {
        if (desc_.escCloses) PostMessageA(hwnd_, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_CLOSE: {
      auto keep = shared_from_this();
      bool allow = !closing_ || closing_();
      // alive_ stops a second destroy when WM_CLOSE arrives again for a window already destroyed.
      if (allow && alive_) {
        ReleaseModal();
        DestroyWindow(hwnd_);
      }
      return 0;
    }
    case WM_DESTROY:
      if (destroyed_) {
        auto keep = shared_from_this();
        destroyed_();
      }
      return 0;
    case WM_MOUSEWHEEL: {
      // The wheel goes to the focus; hand it to the control under the pointer instead.
      static bool forwarding = false;
      // A child that does not use the wheel passes it back to its parent; the flag stops that
      // message from being forwarded again.
      if (forwarding) return 0;
      POINT pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      HWND target = WindowFromPoint(pt);
      // Only the window's own descendants receive it; a point over another window drops it.
      if (target && target != hwnd_ && IsChild(hwnd_, target)) {
        forwarding = true;
        SendMessageA(target, msg, wp, lp);
        forwarding = false;
      }
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      // lParam is the child's handle. Its user data is used only after it matches one of this
      // window's controls, so data of any other window is never dereferenced.
      auto* c = reinterpret_cast<Control*>(GetWindowLongPtrA(reinterpret_cast<HWND>(lp), GWLP_USERDATA));
      for (auto& own : controls_)
        if (own.get() == c && c->GetKind() == Kind::Edit)
          return reinterpret_cast<LRESULT>(static_cast<EditBox*>(c)->CtlColor(reinterpret_cast<HDC>(wp)));
      break;
    }
  }
  // A registered message has no constant value, so it cannot be a case of the switch.
  if (msg == TaskbarCreatedMessage()) {
    // Explorer restarted: the tray windows among our children add their icons again.
    EnumChildWindows(hwnd_, ForwardToChild, static_cast<LPARAM>(msg));
    return 0;
  }
  return DefWindowProcA(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK WindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* w = reinterpret_cast<Window*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    // Binds the object at WM_NCCREATE and sets hwnd_, so Handle works while CreateWindowExA is
    // still running. Messages before it find no object and get default handling.
    w = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
    w->hwnd_ = h;
  }
  if (!w) return DefWindowProcA(h, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    // Ends a RunModal loop.
    w->alive_ = false;
    SetWindowLongPtrA(h, GWLP_USERDATA, 0);
    // DefWindowProcA runs before `last` releases the object, and no member is used after that.
    std::shared_ptr<Window> last = std::move(w->self_);  // may free the object on return
    return DefWindowProcA(h, msg, wp, lp);
  }
  return w->Handle(msg, wp, lp);
}

LRESULT CALLBACK PageProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      // Only the exposed part is filled, with the same colour PaintBackground uses for pages.
      FillSolid(dc, ps.rcPaint, kPageColor);
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProcA(h, msg, wp, lp);
}

// Filters Esc key-downs for any kit window or its descendants before dispatch, closing the window
// when its descriptor asks. The key is consumed either way, so edit controls never see it.
// Messages for other windows return false and dispatch normally.
bool PreTranslate(MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE) return false;
  Window* w = Window::FromHandle(GetAncestor(msg.hwnd, GA_ROOT));
  if (!w) return false;
  if (w->Desc().escCloses) w->Close();
  return true;
}

}  // namespace kit
