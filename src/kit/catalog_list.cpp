/*
 * Shows a scrollable grid of rows as real child windows, so another process can read the rows and
 * the button cells by window name and text. Callers on any thread change the model (columns, rows
 * and their cells, row height, scroll) under mu_; each edit bumps the changed rows' version and
 * calls Changed. On the UI thread, Sync runs Layout. Layout copies the model under the lock, then
 * adds or destroys row windows, moves every row, and rebuilds the text and button windows only of
 * rows whose version moved. RowProc and CellButtonProc paint by calling back into PaintRow. Only
 * one cell button across all lists is hot or pressed at a time.
 */
#include "kit/catalog_list.h"

#include <windowsx.h>

#include "kit/button.h"
#include "kit/control_name.h"
#include "kit/draw.h"
#include "kit/image.h"
#include "kit/window.h"

namespace kit {
namespace {
// Window classes of the row windows and of their button-cell child windows, registered once by
// RegisterListClasses.
constexpr char kRowClass[] = "TolvrikListRow";
constexpr char kCellButtonClass[] = "TolvrikListButton";
// Property on the list window that Layout sets to the scroll offset in pixels, for readers in
// another process.
constexpr char kScrollProp[] = "TolvrikScroll";
// Width in pixels kept free at the right edge of the list. Rows are this much narrower than the
// list, and Paint draws the scroll indicator in that strip.
constexpr int kScrollStrip = 6;

// Row and cell-button windows carry their owning list in GWLP_USERDATA, which Layout sets just
// after creating them. Messages that arrive before that read null, and the procedures then skip
// painting and clicks.
CatalogList* ListOf(HWND h) { return reinterpret_cast<CatalogList*>(GetWindowLongPtrA(h, GWLP_USERDATA)); }

// Shared by every list in the process, so at most one cell button looks hot and at most one looks
// pressed. UI thread only.
HWND g_hotButton = nullptr, g_pressedButton = nullptr;

// Does nothing unless `h` is the hot button, so it can be called freely. When it is, it drops the
// hot state, stops the leave report, and repaints `h` without the hot look.
void EndCellHover(HWND h) {
  if (g_hotButton != h) return;
  g_hotButton = nullptr;
  CancelPointerLeave(h);
  InvalidateRect(h, nullptr, FALSE);
}

// Row windows do no drawing of their own: they paint through the list's PaintRow, into a band
// buffer, in row coordinates.
LRESULT CALLBACK RowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  CatalogList* list = ListOf(h);
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT rc;
      GetClientRect(h, &rc);
      if (list) {
        // The window ID is the 1-based row number Layout gave at creation. Rows are only appended
        // or removed from the end, so the ID keeps matching the row's position.
        int row = static_cast<int>(GetWindowLongPtrA(h, GWLP_ID));
        PaintInBands(dc, rc, [&](HDC buf) { list->PaintRow(buf, row, rc); });
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_NCDESTROY:
      ClearControlName(h);
      break;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

// Cell buttons track hover and press themselves through the globals above, not through Control. A
// click is passed to the list, which raises the owner's cell-button event.
LRESULT CALLBACK CellButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  CatalogList* list = ListOf(h);
  // The ID is the 1-based column, set by Layout when it creates the button.
  int column = static_cast<int>(GetWindowLongPtrA(h, GWLP_ID));
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT rc;
      GetClientRect(h, &rc);
      if (list) {
        ListColumn col = list->Column(column);
        // Pressed wins over hot. State 3 (disabled) is never chosen here.
        int state = g_pressedButton == h ? 2 : g_hotButton == h ? 1 : 0;
        char text[256] = {};
        GetWindowTextA(h, text, sizeof text);
        // Below the face lies the row, whose shade shows at the face's rounded corners.
        HWND rowWindow = GetParent(h);
        int row = static_cast<int>(GetWindowLongPtrA(rowWindow, GWLP_ID));
        RECT rowRect;
        GetClientRect(rowWindow, &rowRect);
        // The button's top-left corner in row coordinates. For example, a button at (102, 19) in
        // its row moves the viewport origin by (-102, -19), so PaintRow draws exactly the part of
        // the row that lies under the face.
        POINT at = {0, 0};
        MapWindowPoints(h, rowWindow, &at, 1);
        PaintInBands(dc, rc, [&](HDC buf) {
          int saved = SaveDC(buf);
          OffsetViewportOrgEx(buf, -at.x, -at.y, nullptr);
          list->PaintRow(buf, row, rowRect);
          RestoreDC(buf, saved);
          DrawButtonFace(buf, rc, col.buttonSkin, state);
          DrawTextIn(buf, text, rc, col.color, UiFont(col.look.size, col.look.bold),
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        });
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      SetCursor(LoadCursorA(nullptr, IDC_HAND));
      return TRUE;
    case WM_MOUSEMOVE:
      // Hot only while the pointer's leave will be reported (see TrackPointerLeave).
      if (!TrackPointerLeave(h)) {
        EndCellHover(h);
      } else if (g_hotButton != h) {
        if (g_hotButton) EndCellHover(g_hotButton);
        g_hotButton = h;
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case WM_MOUSELEAVE:
      EndCellHover(h);
      return 0;
    // Capture makes the matching WM_LBUTTONUP arrive here even if the pointer is released outside
    // the button.
    case WM_LBUTTONDOWN:
      g_pressedButton = h;
      SetCapture(h);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      bool was = g_pressedButton == h;
      g_pressedButton = nullptr;
      if (GetCapture() == h) ReleaseCapture();
      InvalidateRect(h, nullptr, FALSE);
      RECT rc;
      GetClientRect(h, &rc);
      POINT pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      EndCellHover(h);  // a click ends the hover
      // A click counts only if the press began on this same button and the release falls inside
      // its client area. The row comes from the parent row window's ID.
      if (was && list && PtInRect(&rc, pt))
        list->RowButtonClicked(static_cast<int>(GetWindowLongPtrA(GetParent(h), GWLP_ID)), column);
      return 0;
    }
    case WM_NCDESTROY:
      // Clears the globals so that a later window that gets the same handle value is not taken for
      // hot or pressed.
      if (g_hotButton == h) g_hotButton = nullptr;
      if (g_pressedButton == h) g_pressedButton = nullptr;
      ClearControlName(h);
      break;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

// Runs the registration only on the first call. Both classes share the arrow cursor; the cell
// buttons override it to a hand in WM_SETCURSOR.
void RegisterListClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc = {};
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpfnWndProc = RowProc;
  wc.lpszClassName = kRowClass;
  RegisterClassA(&wc);
  wc.lpfnWndProc = CellButtonProc;
  wc.lpszClassName = kCellButtonClass;
  RegisterClassA(&wc);
}
}  // namespace

// Registers the row and button classes before any Layout can create windows of them.
CatalogList::CatalogList(Window& owner, const ControlDesc& desc) : Control(owner, desc) { RegisterListClasses(); }

CatalogList::~CatalogList() = default;

void CatalogList::AddColumn(const ListColumn& column) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    columns_.push_back(column);
    for (Row& r : rows_) {
      // Existing rows grow to the new column count, so every row always has one cell per column.
      r.cells.resize(columns_.size());
      ++r.version;
    }
  }
  Changed();
}

int CatalogList::ColumnCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return static_cast<int>(columns_.size());
}

ListColumn CatalogList::Column(int column) const {
  std::lock_guard<std::mutex> lock(mu_);
  // A column number outside 1..ColumnCount() yields a default ListColumn instead of failing.
  if (column < 1 || column > static_cast<int>(columns_.size())) return ListColumn();
  return columns_[column - 1];
}

void CatalogList::SetColumn(int column, const ListColumn& attributes) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (column < 1 || column > static_cast<int>(columns_.size())) return;
    columns_[column - 1] = attributes;
    for (Row& r : rows_) ++r.version;
  }
  Changed();
}

void CatalogList::SetRowHeight(int pixels) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Heights below 8 are raised to 8, so for example SetRowHeight(0) gives 8-pixel rows.
    rowHeight_ = pixels > 8 ? pixels : 8;
    for (Row& r : rows_) ++r.version;
  }
  Changed();
}

int CatalogList::RowHeight() const {
  std::lock_guard<std::mutex> lock(mu_);
  return rowHeight_;
}

void CatalogList::DeleteAllRows() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    rows_.clear();
    // The scroll offset returns to the top, because with no rows there is nothing left to scroll.
    scroll_ = 0;
  }
  Changed();
}

// The new row has one empty cell per current column. Its version starts at 0, which differs from a
// new RowWindow's ~0u, so the first Layout always builds it.
int CatalogList::AddRow() {
  int n;
  {
    std::lock_guard<std::mutex> lock(mu_);
    Row r;
    r.cells.resize(columns_.size());
    rows_.push_back(std::move(r));
    n = static_cast<int>(rows_.size());
  }
  Changed();
  return n;
}

int CatalogList::RowCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return static_cast<int>(rows_.size());
}

// Callers must hold mu_. It bumps the row's version before any change is made, so the next Layout
// rebuilds that row even if the edit leaves the cell as it was. Returns null for any out-of-range
// row or column.
CatalogList::Cell* CatalogList::CellAt(int row, int column) {
  if (row < 1 || row > static_cast<int>(rows_.size())) return nullptr;
  Row& r = rows_[row - 1];
  if (column < 1 || column > static_cast<int>(r.cells.size())) return nullptr;
  ++r.version;
  return &r.cells[column - 1];
}

template <typename F>
void CatalogList::EditCell(int row, int column, F change) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    Cell* c = CellAt(row, column);
    if (!c) return;
    change(*c);
  }
  Changed();
}

void CatalogList::SetCellBitmap(int row, int column, HBITMAP bitmap) {
  EditCell(row, column, [&](Cell& c) { c.bitmap = bitmap; });
}

void CatalogList::SetCellText(int row, int column, std::string_view text) {
  EditCell(row, column, [&](Cell& c) { c.text.assign(text); });
}

void CatalogList::SetCellSecondText(int row, int column, std::string_view text) {
  EditCell(row, column, [&](Cell& c) { c.second.assign(text); });
}

std::string CatalogList::CellText(int row, int column) const {
  std::lock_guard<std::mutex> lock(mu_);
  if (row < 1 || row > static_cast<int>(rows_.size()) || column < 1 ||
      column > static_cast<int>(rows_[row - 1].cells.size()))
    return std::string();
  return rows_[row - 1].cells[column - 1].text;
}

std::string CatalogList::CellSecondText(int row, int column) const {
  std::lock_guard<std::mutex> lock(mu_);
  if (row < 1 || row > static_cast<int>(rows_.size()) || column < 1 ||
      column > static_cast<int>(rows_[row - 1].cells.size()))
    return std::string();
  return rows_[row - 1].cells[column - 1].second;
}

// Callers must hold mu_. For example, 5 rows at 70 pixels give 350.
int CatalogList::ContentHeight() const { return static_cast<int>(rows_.size()) * rowHeight_; }

void CatalogList::ScrollTo(int offset) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    // The offset is clamped into [0, content height - view height]. With 350 pixels of content in
    // a 200-pixel view, ScrollTo(500) gives 150. The lower bound is applied last, so content
    // shorter than the view always gives 0.
    int view = Bounds().bottom - Bounds().top;
    int most = ContentHeight() - view;
    if (offset > most) offset = most;
    if (offset < 0) offset = 0;
    // An unchanged offset returns before Changed, so no sync is posted.
    if (scroll_ == offset) return;
    scroll_ = offset;
  }
  Changed();
}

int CatalogList::ScrollOffset() const {
  std::lock_guard<std::mutex> lock(mu_);
  return scroll_;
}

// Focus is queued to the UI thread. The empty message is posted to the list's top-level window.
void CatalogList::Activate() {
  Focus();
  HWND h = Hwnd();
  if (h) PostMessageA(GetAncestor(h, GA_ROOT), WM_NULL, 0, 0);
}

// The list's own hot look ends with the base call. A hot cell button is ended only if it lies
// inside this list, so another list's hover is left alone.
void CatalogList::EndHover() {
  if (g_hotButton && IsChild(Hwnd(), g_hotButton)) EndCellHover(g_hotButton);
  Control::EndHover();
}

void CatalogList::RowButtonClicked(int row, int column) { Owner().RaiseCellButton(*this, row, column); }

// Windows are laid out before the base Sync publishes the value, the colour and the repaint.
void CatalogList::Sync() {
  Layout();
  Control::Sync();
}

// UI thread. Its cost stays low on scrolls because unchanged rows are only moved; their text and
// buttons are left alone.
void CatalogList::Layout() {
  HWND list = Hwnd();
  if (!list) return;
  RECT b = Bounds();
  const int width = b.right - b.left - kScrollStrip;
  // Copy what the windows need; window calls happen outside the lock.
  struct RowView {
    unsigned version;
    std::string text;
    std::vector<std::pair<int, std::string>> buttons;  // column, caption
  };
  std::vector<RowView> view;
  std::vector<ListColumn> columns;
  int rowHeight, scroll;
  {
    std::lock_guard<std::mutex> lock(mu_);
    columns = columns_;
    rowHeight = rowHeight_;
    int most = ContentHeight() - (b.bottom - b.top);
    // Pulls the stored offset back when rows were removed or the view grew. Example: 3 rows of 70
    // in a 200-pixel view give most = 10, so a scroll of 150 becomes 10, and a negative most gives
    // 0.
    if (scroll_ > most) scroll_ = most > 0 ? most : 0;
    scroll = scroll_;
    for (const Row& r : rows_) {
      RowView v{r.version, {}, {}};
      for (size_t c = 0; c < r.cells.size(); ++c) {
        if (c) v.text += '\t';
        // Builds the published row text: cells joined by tabs, each as its text, a line feed and
        // its second line.
        v.text += r.cells[c].text + "\n" + r.cells[c].second;
        if (c < columns_.size() && columns_[c].kind == CellKind::Button)
          v.buttons.emplace_back(static_cast<int>(c) + 1, r.cells[c].text);
      }
      view.push_back(std::move(v));
    }
  }
  // Surplus row windows are destroyed from the end. Their button windows are children and go with
  // them.
  while (windows_.size() > view.size()) {
    DestroyWindow(windows_.back().hwnd);
    windows_.pop_back();
  }
  while (windows_.size() < view.size()) {
    // New windows get the 1-based row number as their ID, which RowProc and CellButtonProc read
    // back to find their row.
    int n = static_cast<int>(windows_.size()) + 1;
    RowWindow w;
    w.hwnd = CreateWindowExA(0, kRowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0,
                             (n - 1) * rowHeight - scroll, width, rowHeight, list,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(n)), GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(w.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetControlName(w.hwnd, Name() + "." + std::to_string(n));
    windows_.push_back(std::move(w));
  }
  for (size_t i = 0; i < windows_.size(); ++i) {
    RowWindow& w = windows_[i];
    RowView& v = view[i];
    int n = static_cast<int>(i) + 1;
    // Every row is moved each time, since the scroll offset or the row height may have changed
    // without a version change. Example: row 3 at 70 pixels with scroll 100 sits at y = 140 - 100
    // = 40.
    SetWindowPos(w.hwnd, nullptr, 0, static_cast<int>(i) * rowHeight - scroll, width, rowHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (w.version == v.version) continue;
    w.version = v.version;
    // Sets the text straight through the default procedure, as Control::Sync does for control
    // windows.
    DefWindowProcA(w.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(v.text.c_str()));
    // A changed row has all of its button windows destroyed and recreated, so button windows that
    // belong to a changed row never live on after a rebuild.
    for (HWND bh : w.buttons) DestroyWindow(bh);
    w.buttons.clear();
    int x = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
      const ListColumn& col = columns[c];
      if (col.kind == CellKind::Button) {
        std::string caption;
        for (auto& b2 : v.buttons)
          if (b2.first == static_cast<int>(c) + 1) caption = b2.second;
        // The button is kept narrower than its column. With buttonWidth 96, a column of 100 gives
        // bw 96 and 2 pixels on each side; a column of 80 gives bw 76. In a 70-pixel row, a
        // 32-pixel button gets by = 19.
        int bw = col.buttonWidth < col.width ? col.buttonWidth : col.width - 4;
        int bx = x + (col.width - bw) / 2, by = (rowHeight - col.buttonHeight) / 2;
        HWND bh = CreateWindowExA(0, kCellButtonClass, caption.c_str(), WS_CHILD | WS_VISIBLE, bx, by, bw,
                                  col.buttonHeight, w.hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c + 1)),
                                  GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(bh, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetControlName(bh, Name() + "." + std::to_string(n) + "." + std::to_string(c + 1));
        w.buttons.push_back(bh);
      }
      x += col.width;
    }
    InvalidateRect(w.hwnd, nullptr, FALSE);
  }
  // Stores the offset that was actually used after clamping, not the one last asked for.
  SetPropA(list, kScrollProp, reinterpret_cast<HANDLE>(static_cast<intptr_t>(scroll)));
  InvalidateRect(list, nullptr, FALSE);
}

// Copies the row under the lock and draws without it, so it can run while other threads edit the
// model. An unknown row draws nothing.
void CatalogList::PaintRow(HDC dc, int row, const RECT& rc) {
  std::vector<ListColumn> columns;
  Row copy;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (row < 1 || row > static_cast<int>(rows_.size())) return;
    columns = columns_;
    copy = rows_[row - 1];
  }
  // Odd rows take the page colour and even rows a second shade, giving stripes. A 1-pixel divider,
  // inset 8 pixels at each side, runs along the bottom edge.
  FillSolid(dc, rc, row % 2 ? kPageColor : 0xFCFAF8);
  RECT line = {rc.left + 8, rc.bottom - 1, rc.right - 8, rc.bottom};
  FillSolid(dc, line, 0xEDE9E6);
  int x = 0;
  for (size_t c = 0; c < columns.size() && c < copy.cells.size(); ++c) {
    const ListColumn& col = columns[c];
    const Cell& cell = copy.cells[c];
    RECT cr = {x, rc.top, x + col.width, rc.bottom};
    if (col.kind == CellKind::Picture && cell.bitmap) {
      BITMAP bm = {};
      GetObjectA(cell.bitmap, sizeof bm, &bm);
      // A picture width or height of 0 keeps that dimension of the bitmap. The image is centred in
      // its column and vertically in the row.
      int w = col.pictureWidth ? col.pictureWidth : bm.bmWidth, h = col.pictureHeight ? col.pictureHeight : bm.bmHeight;
      DrawBitmap(dc, cell.bitmap, cr.left + (col.width - w) / 2, (rc.bottom - h) / 2, w, h);
    } else if (col.kind == CellKind::Text) {
      // The two lines meet near the middle of the row. In a 70-pixel row, mid is 35: the main line
      // is bottom-aligned in y 6..37 and the second line top-aligned in y 39..64.
      int mid = rc.bottom / 2;
      RECT top = {cr.left + 8, rc.top + 6, cr.right - 8, mid + 2};
      RECT bottom = {cr.left + 8, mid + 4, cr.right - 8, rc.bottom - 6};
      DrawTextIn(dc, cell.text, top, col.color, UiFont(col.look.size, col.look.bold),
                 DT_SINGLELINE | DT_BOTTOM | DT_END_ELLIPSIS);
      DrawTextIn(dc, cell.second, bottom, col.secondColor, UiFont(col.secondLook.size, col.secondLook.bold),
                 DT_SINGLELINE | DT_TOP | DT_END_ELLIPSIS);
    }
    x += col.width;
  }
}

// The list window's own face is the page background plus, when the rows are taller than the view,
// a scroll indicator. The rows are child windows drawn over it.
void CatalogList::Paint(HDC dc, const RECT& rc) {
  int content, scroll;
  {
    std::lock_guard<std::mutex> lock(mu_);
    content = ContentHeight();
    scroll = scroll_;
  }
  FillSolid(dc, rc, kPageColor);
  // A thin scroll indicator in the strip the rows leave free.
  if (content > rc.bottom && content > 0) {
    RECT track = {rc.right - kScrollStrip + 1, 0, rc.right - 1, rc.bottom};
    FillRound(dc, track, 2, 0xF0ECE8);
    // The thumb size is in proportion to the share of content visible, with a minimum of 20
    // pixels. For a 300-pixel view over 700 pixels of content, h = 128. At the largest scroll of
    // 400, top = 172, so the thumb ends at the bottom.
    int h = rc.bottom * rc.bottom / content;
    if (h < 20) h = 20;
    int top = (rc.bottom - h) * scroll / (content - rc.bottom);
    RECT thumb = {track.left, top, track.right, top + h};
    FillRound(dc, thumb, 2, 0xC8C0B8);
  }
}

bool CatalogList::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_MOUSEWHEEL) {
    int delta = GET_WHEEL_DELTA_WPARAM(wp);
    // One wheel notch scrolls one row. Delta 120 with 70-pixel rows moves up 70 pixels, and delta
    // -240 moves down 140. ScrollTo clamps the result.
    ScrollTo(ScrollOffset() - delta * RowHeight() / WHEEL_DELTA);
    result = 0;
    return true;
  }
  if (msg == WM_LBUTTONDOWN) {
    // A click gives the list the focus, so that later wheel messages reach it.
    SetFocus(Hwnd());
    result = 0;
    return true;
  }
  return false;
}

}  // namespace kit
