// Painting of controls taller than one paint band: whole and partial repaints, a transparent
// control over pictures, and a one-pixel column widened across a picture box, must all land
// where they belong.
#include <gtest/gtest.h>

#include <string>

#include "kit/framework.h"
#include "kit/kit.h"

namespace {
using kit::Kind;

// The left picture's colour at x, y; a one-pixel column gives the colour of x = 0 to its row.
COLORREF Colour(int x, int y) { return RGB((3 * x + y) % 251, (y * 7) % 253, (x + 200 - y % 97) % 256); }

// A 24-bit bottom-up BMP of width x height of those colours.
std::string PatternBmp(int width, int height) {
  int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER fh = {};
  BITMAPINFOHEADER ih = {};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + stride * height;
  ih.biSize = sizeof ih;
  ih.biWidth = width;
  ih.biHeight = height;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  std::string out(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.append(reinterpret_cast<const char*>(&ih), sizeof ih);
  for (int row = height - 1; row >= 0; --row) {
    std::string line(stride, '\0');
    for (int x = 0; x < width; ++x) {
      COLORREF c = Colour(x, row);
      line[x * 3] = static_cast<char>(GetBValue(c));
      line[x * 3 + 1] = static_cast<char>(GetGValue(c));
      line[x * 3 + 2] = static_cast<char>(GetRValue(c));
    }
    out += line;
  }
  return out;
}

// The colour shown at a point of the window's client area, read from the topmost child there.
COLORREF ShownAt(HWND top, int x, int y) {
  POINT p = {x, y};
  HWND child = ChildWindowFromPointEx(top, p, CWP_SKIPINVISIBLE);
  MapWindowPoints(top, child, &p, 1);
  HDC dc = GetDC(child);
  COLORREF c = GetPixel(dc, p.x, p.y);
  ReleaseDC(child, dc);
  return c;
}

TEST(KitPaint, TallControlsPaintInBandsThatLineUp) {
  const kit::ControlDesc controls[] = {
      {"图片框1", Kind::Picture, 0, 0, 0, 300, 700},
      {"图片框2", Kind::Picture, 0, 300, 0, 300, 700},
      {"标签1", Kind::Label, 0, 200, 100, 200, 560, ""},
  };
  const kit::WindowDesc desc = {"条带", 600, 700, kit::WindowStyle::Skinned, false, false, nullptr, 0, nullptr,
                                controls};
  auto w = kit::Window::Create(desc);
  ASSERT_TRUE(w);
  w->Picture("图片框1").SetPictureBytes(PatternBmp(300, 700), "pattern");
  w->Picture("图片框2").SetPictureBytes(PatternBmp(1, 700), "column");
  w->Show();
  kit::DispatchPendingMessages();
  HWND top = w->Hwnd();

  struct Case {
    const char* name;
    const char* control;  // whose part is repainted, or null for the whole window
    RECT part;
  } cases[] = {
      {"whole window", nullptr, {}},
      {"part of the transparent label", "标签1", {30, 250, 150, 450}},
      {"part of the picture", "图片框1", {100, 300, 250, 500}},
      {"part of the widened column", "图片框2", {10, 200, 290, 690}},
  };
  const int xs[] = {0, 150, 199, 200, 250, 299, 300, 350, 399, 400, 450, 599};
  const int ys[] = {0, 1, 99, 100, 217, 218, 219, 300, 327, 328, 436, 437, 500, 654, 655, 659, 660, 699};
  for (const Case& c : cases) {
    if (c.control) {
      HWND h = w->Find(c.control)->Hwnd();
      InvalidateRect(h, &c.part, FALSE);
      UpdateWindow(h);
    } else {
      RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    for (int y : ys)
      for (int x : xs)
        EXPECT_EQ(ShownAt(top, x, y), Colour(x < 300 ? x : 0, y)) << c.name << " at " << x << "," << y;
  }
  w->Destroy();
  kit::DispatchPendingMessages();
}

}  // namespace
