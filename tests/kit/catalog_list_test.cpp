// The catalog list as another process sees it (rows and button cells as named child
// windows), its cell-button event, wheel scrolling, and GDI use while painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "kit/kit.h"
#include "support/app_driver.h"

namespace {
using kit::Kind;

// The list takes the top 200 pixels of the window and the picture and label sit below it at y 210;
// the wheel test's scroll limit of 420 - 200 rests on this 200-pixel height.
const kit::ControlDesc kControls[] = {
    {"超级列表框EX1", Kind::CatalogList, 0, 0, 0, 600, 200},
    {"图片框1", Kind::Picture, 0, 0, 210, 24, 24},
    {"标签1", Kind::Label, 0, 40, 210, 200, 24, "透明标签"},
};
const kit::WindowDesc kDesc = {"列表", 600, 240, kit::WindowStyle::Skinned, false, false, nullptr, 0, nullptr,
                               kControls};

// Dispatches everything already queued for this thread and returns without waiting, so posted
// clicks, cross-thread row updates and repaints are handled before a check reads the result.
void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// Reads at most 511 bytes of the window's text; anything longer comes back cut short.
std::string Text(HWND h) {
  char buf[512] = {};
  GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

HWND Named(HWND top, const std::string& name) { return e2e::FindControl(top, name); }

// AddRow returns 1-based row numbers, so the rows are named 1 to rows. Column 1 is the picture,
// columns 2 and 3 get a second line of text, and column 4 gets the button caption.
void Fill(kit::CatalogList& list, int rows) {
  for (int i = 1; i <= rows; ++i) {
    int r = list.AddRow();
    list.SetCellText(r, 2, "系统" + std::to_string(r));
    list.SetCellSecondText(r, 2, "说明" + std::to_string(r));
    list.SetCellText(r, 3, "2024-01-0" + std::to_string(r % 10));
    list.SetCellSecondText(r, 3, "4.2GB");
    list.SetCellText(r, 4, "安装此系统");
  }
}

// The four widths add up to 79 + 300 + 100 + 120 = 599, which fits the 600-pixel list. Returns
// null when the window cannot be created, and callers assert on that.
std::shared_ptr<kit::Window> MakeList() {
  auto w = kit::Window::Create(kDesc);
  if (!w) return nullptr;
  kit::CatalogList& list = w->CatalogList("超级列表框EX1");
  kit::ListColumn pic;
  pic.kind = kit::CellKind::Picture;
  pic.width = 79;
  list.AddColumn(pic);
  kit::ListColumn text;
  text.width = 300;
  list.AddColumn(text);
  text.width = 100;
  list.AddColumn(text);
  kit::ListColumn button;
  button.kind = kit::CellKind::Button;
  button.width = 120;
  list.AddColumn(button);
  return w;
}

TEST(CatalogList, RowsAndButtonCellsAreReadableAndClickableFromOutside) {
  auto w = MakeList();
  ASSERT_TRUE(w);
  kit::CatalogList& list = w->CatalogList("超级列表框EX1");
  std::vector<std::pair<int, int>> events;
  w->OnCellButton("超级列表框EX1", [&](int row, int column) { events.emplace_back(row, column); });
  // Rows are filled from a worker thread, as the catalog refresh does.
  std::thread([&] { Fill(list, 3); }).join();
  Pump();
  // The list window's value property holds the row count: 3 after three rows.
  EXPECT_EQ(reinterpret_cast<intptr_t>(GetPropA(list.Hwnd(), kit::kValueProp)), 3);
  // Rows are child windows named "<list>.<row>", and button cells are named
  // "<list>.<row>.<column>".
  HWND row2 = Named(w->Hwnd(), "超级列表框EX1.2");
  ASSERT_TRUE(row2);
  // Each cell reads as its first text, "\n", then its second text, and cells are joined by tabs.
  // The empty picture cell gives "\n", and the button cell, which has no second text, gives
  // "安装此系统\n".
  EXPECT_EQ(Text(row2), "\n\t系统2\n说明2\t2024-01-02\n4.2GB\t安装此系统\n");
  HWND button = Named(w->Hwnd(), "超级列表框EX1.2.4");
  ASSERT_TRUE(button);
  EXPECT_EQ(Text(button), "安装此系统");
  // These are posted, so the handler runs only inside the following Pump. The point (3, 3) lies
  // inside the button, and the event must report row 2, column 4.
  PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  Pump();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::make_pair(2, 4));

  // Setters outside the rows and columns do nothing.
  list.SetCellText(9, 2, "x");
  // Column 9 is past the four columns, just as row 9 is past the three rows; reading an
  // out-of-range cell gives an empty string.
  list.SetCellText(1, 9, "x");
  EXPECT_EQ(list.CellText(9, 2), "");

  // The row windows go away once the queue is pumped, so lookup by name then finds nothing.
  list.DeleteAllRows();
  Pump();
  EXPECT_EQ(Named(w->Hwnd(), "超级列表框EX1.1"), nullptr);
  EXPECT_EQ(list.RowCount(), 0);
  // Destroy is followed by a pump so the destruction messages are handled before w goes out of
  // scope.
  w->Destroy();
  Pump();
}

TEST(CatalogList, WheelScrollsByRowsWithinTheContent) {
  auto w = MakeList();
  ASSERT_TRUE(w);
  kit::CatalogList& list = w->CatalogList("超级列表框EX1");
  Fill(list, 6);  // 6 x 70 = 420 pixels of rows in a 200-pixel list
  Pump();
  // One notch is WHEEL_DELTA; a negative count scrolls down by one 70-pixel row per notch.
  auto wheel = [&](int notches) {
    SendMessageA(list.Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * notches), 0);
    Pump();
  };
  wheel(-1);
  EXPECT_EQ(list.ScrollOffset(), 70);
  RECT r;
  GetWindowRect(Named(w->Hwnd(), "超级列表框EX1.2"), &r);
  POINT p = {r.left, r.top};
  ScreenToClient(list.Hwnd(), &p);
  EXPECT_EQ(p.y, 0) << "row 2 is now at the top";
  // Ten notches would be 700 pixels, but the offset stops at content minus view: 420 - 200 = 220.
  wheel(-10);
  EXPECT_EQ(list.ScrollOffset(), 420 - 200);
  // Scrolling back up stops at 0, not at a negative offset.
  wheel(+10);
  EXPECT_EQ(list.ScrollOffset(), 0);
  w->Destroy();
  Pump();
}

TEST(CatalogList, PaintingLeaksNoGdiObjects) {
  auto count = [] { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); };
  if (count() == 0) GTEST_SKIP() << "this system does not count GDI objects";
  // Warm the caches (fonts, artwork) first.
  auto w = MakeList();
  ASSERT_TRUE(w);
  w->Show();
  Fill(w->CatalogList("超级列表框EX1"), 4);
  Pump();
  UpdateWindow(w->Hwnd());
  w->Destroy();
  Pump();
  // The baseline is taken only after one full cycle, so objects cached on first use are not
  // counted as leaks.
  DWORD before = count();
  for (int i = 0; i < 20; ++i) {
    auto v = MakeList();
    ASSERT_TRUE(v);
    v->Show();
    Fill(v->CatalogList("超级列表框EX1"), 4);
    v->Picture("图片框1").SetPicture("none");
    Pump();
    // Forces every child to repaint at once, so the painting code runs in each of the 20 cycles.
    RedrawWindow(v->Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    v->Destroy();
    Pump();
  }
  // A slack of 2 objects over 20 cycles means a leak of even one object per cycle (20) fails.
  EXPECT_LE(count(), before + 2);
}

// The catalog's own columns, 79/450/200/120 wide: a button cell sits centred in the fourth
// column, and a picture cell draws its bitmap at the column's 56 x 53, centred in the row.
TEST(CatalogList, ColumnsPlaceButtonCellsAndSizePictureCells) {
  const kit::ControlDesc controls[] = {{"超级列表框EX1", Kind::CatalogList, 0, 0, 0, 856, 328}};
  const kit::WindowDesc desc = {"列表", 856, 328, kit::WindowStyle::Skinned, false, false, nullptr, 0, nullptr, controls};
  auto w = kit::Window::Create(desc);
  ASSERT_TRUE(w);
  kit::CatalogList& list = w->CatalogList("超级列表框EX1");
  kit::ListColumn pic;
  pic.kind = kit::CellKind::Picture;
  pic.width = 79;
  pic.pictureWidth = 56;
  pic.pictureHeight = 53;
  list.AddColumn(pic);
  kit::ListColumn text;
  text.width = 450;
  list.AddColumn(text);
  text.width = 200;
  list.AddColumn(text);
  kit::ListColumn button;
  button.kind = kit::CellKind::Button;
  button.width = 120;
  list.AddColumn(button);
  Fill(list, 1);
  HDC screen = GetDC(nullptr);
  // A small opaque red picture of 32 bits per pixel, as the row icon is, to be stretched.
  BITMAPINFO bi = {};
  // Width 10 and height -10 make a top-down 10 x 10 bitmap, with one plane, 32 bits per pixel and
  // no compression.
  bi.bmiHeader = {sizeof bi.bmiHeader, 10, -10, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP icon = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(icon);
  // 100 pixels is 10 x 10; 0xFFFF0000 is alpha 255 and red 255 in the BGRA layout.
  std::fill_n(static_cast<uint32_t*>(bits), 100, 0xFFFF0000u);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old;
  // Row 1, column 1 is the picture column.
  list.SetCellBitmap(1, 1, icon);
  Pump();

  HWND cell = Named(w->Hwnd(), "超级列表框EX1.1.4");
  ASSERT_TRUE(cell);
  RECT r;
  GetWindowRect(cell, &r);
  POINT p = {r.left, r.top};
  ScreenToClient(GetParent(cell), &p);
  // Centre of the fourth column: 79 + 450 + 200 + 60 = 789.
  EXPECT_EQ(p.x + (r.right - r.left) / 2, 79 + 450 + 200 + 120 / 2) << "centred in the fourth column";
  EXPECT_LE(r.right - r.left, 120);

  const int rowHeight = list.RowHeight();
  HBITMAP canvas = CreateCompatibleBitmap(screen, 856, rowHeight);
  old = SelectObject(dc, canvas);
  RECT row = {0, 0, 856, rowHeight};
  // The row is painted into a memory bitmap, so the pixel check does not depend on what is visible
  // on the screen.
  list.PaintRow(dc, 1, row);
  int left = 9999, right = -1, top = 9999, bottom = -1;
  // Finds the box around the pure red pixels within the picture column only (x 0 to 78).
  for (int y = 0; y < rowHeight; ++y)
    for (int x = 0; x < 79; ++x)
      if (GetPixel(dc, x, y) == RGB(255, 0, 0)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  EXPECT_EQ(right - left + 1, 56);
  EXPECT_EQ(bottom - top + 1, 53);
  // Centring 56 pixels in the 79-pixel column puts the left edge at (79 - 56) / 2 = 11.
  EXPECT_EQ(left, (79 - 56) / 2);
  // The old bitmap is put back first, because a bitmap still selected into a DC cannot be deleted.
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  w->Destroy();
  Pump();
  DeleteObject(icon);
}

}  // namespace

namespace {

// The colour shown at a point of a window's client area.
COLORREF ShownAt(HWND h, int x, int y) {
  // Reads from the window's own DC, so the result is what shows on screen and needs the window to
  // be visible and uncovered.
  HDC dc = GetDC(h);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}

// A drawn button face has rounded top corners: there the row itself shows, white on odd rows
// and shaded on even ones, never a box of another colour around the face.
TEST(CatalogList, ButtonCellCornersShowTheirRowsBackground) {
  auto w = MakeList();
  ASSERT_TRUE(w);
  Fill(w->CatalogList("超级列表框EX1"), 2);
  w->Show();
  Pump();
  UpdateWindow(w->Hwnd());
  struct Case {
    int row;
    COLORREF background;
  } cases[] = {{1, RGB(255, 255, 255)}, {2, RGB(248, 250, 252)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    HWND row = Named(w->Hwnd(), "超级列表框EX1." + std::to_string(c.row));
    HWND cell = Named(w->Hwnd(), "超级列表框EX1." + std::to_string(c.row) + ".4");
    ASSERT_TRUE(row && cell);
    RECT r;
    GetClientRect(cell, &r);
    POINT at = {0, 0};
    // Maps the cell's top-left corner into the row's coordinates, so the check two pixels to its
    // left reads the row itself.
    MapWindowPoints(cell, row, &at, 1);
    EXPECT_EQ(ShownAt(row, at.x - 2, at.y), c.background) << "the row beside the cell";
    // The top-left and top-right pixels of the cell are where the rounded face leaves the
    // background showing.
    const POINT corners[] = {{0, 0}, {r.right - 1, 0}};
    for (const POINT& p : corners)
      EXPECT_EQ(ShownAt(cell, p.x, p.y), c.background) << "corner " << p.x << "," << p.y;
  }
  w->Destroy();
  Pump();
}

}  // namespace
