#include "support/screen_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include "kit/image.h"

namespace e2e {
namespace {

// Pixels of a 32-bit top-down DIB, 0x00RRGGBB.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

// A memory DC with a 32-bit DIB section selected.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h) {
    BITMAPINFO bi = kit::TopDown32(w, h);
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bmp_ = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bmp_);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  HDC Dc() const { return dc_; }
  Pixels Read() const {
    GdiFlush();
    Pixels p;
    p.width = w_;
    p.height = h_;
    p.px.assign(bits_, bits_ + static_cast<size_t>(w_) * h_);
    for (uint32_t& v : p.px) v &= 0xFFFFFF;
    return p;
  }

 private:
  int w_, h_;
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
};

Pixels Grab(const RECT& r) {
  int w = std::max(0, static_cast<int>(r.right - r.left)), h = std::max(0, static_cast<int>(r.bottom - r.top));
  if (w == 0 || h == 0) return {};
  Canvas c(w, h);
  HDC screen = GetDC(nullptr);
  BitBlt(c.Dc(), 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  return c.Read();
}

// The largest difference of one colour channel.
int Distance(uint32_t rgb, COLORREF ink) {
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return std::max({std::abs(r - GetRValue(ink)), std::abs(g - GetGValue(ink)), std::abs(b - GetBValue(ink))});
}

// How much of the ink a pixel shows, 0 to 1, against a white ground (a ground nearer the ink
// than white only makes it more).
double Inked(uint32_t rgb, COLORREF ink) {
  int span = std::max({255 - GetRValue(ink), 255 - GetGValue(ink), 255 - GetBValue(ink)});
  return span ? 1.0 - static_cast<double>(Distance(rgb, ink)) / span : 0.0;
}

// A glyph as a template: the pixels of its cell (advance x line height) that it covers for the
// most part (core, with their coverage) and those it leaves empty (clear); pixels it covers
// faintly are not looked at.
struct Glyph {
  struct Dot {
    int x, y;
    double cover;
  };
  std::string text;
  int advance = 0;
  std::vector<Dot> core;
  std::vector<POINT> clear;
  std::vector<double> cover;  // every pixel of the cell, row by row
};

Glyph MakeGlyph(const std::string& ch, HFONT font, COLORREF ink, int lineHeight) {
  Glyph g;
  g.text = ch;
  Canvas measure(1, 1);
  HGDIOBJ old = SelectObject(measure.Dc(), font);
  SIZE size = {};
  GetTextExtentPoint32A(measure.Dc(), ch.data(), static_cast<int>(ch.size()), &size);
  SelectObject(measure.Dc(), old);
  g.advance = size.cx;
  const int pad = lineHeight;
  Canvas c(g.advance + 2 * pad, lineHeight);
  RECT all = {0, 0, g.advance + 2 * pad, lineHeight};
  FillRect(c.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  old = SelectObject(c.Dc(), font);
  SetBkMode(c.Dc(), TRANSPARENT);
  SetTextColor(c.Dc(), ink);
  TextOutA(c.Dc(), pad, 0, ch.data(), static_cast<int>(ch.size()));
  SelectObject(c.Dc(), old);
  Pixels p = c.Read();
  for (int y = 0; y < lineHeight; ++y)
    for (int x = 0; x < g.advance; ++x) {
      double cover = Inked(p.At(x + pad, y), ink);
      g.cover.push_back(cover);
      if (cover >= 0.5) g.core.push_back({x, y, cover});
      else if (cover <= 0.02) g.clear.push_back({x, y});
    }
  return g;
}

// The characters of a GBK text, each once.
std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t n = (static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size()) ? 2 : 1;
    std::string c(text.substr(i, n));
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    i += n;
  }
  return out;
}

class Reader {
 public:
  Reader(Pixels shot, COLORREF ink) : shot_(std::move(shot)), ink_(ink) {}

  // Every core pixel shows about as much ink as the glyph gives it (inside the shot), and no
  // clear one shows much.
  bool Matches(const Glyph& g, int x0, int y0) const {
    constexpr double kCoreSlack = 0.2, kClearMost = 0.5;
    for (const Glyph::Dot& d : g.core) {
      int x = x0 + d.x, y = y0 + d.y;
      if (x < 0 || y < 0 || x >= shot_.width || y >= shot_.height) return false;
      if (Inked(shot_.At(x, y), ink_) < d.cover - kCoreSlack) return false;
    }
    for (const POINT& p : g.clear) {
      int x = x0 + p.x, y = y0 + p.y;
      if (x < 0 || y < 0 || x >= shot_.width || y >= shot_.height) continue;
      if (Inked(shot_.At(x, y), ink_) > kClearMost) return false;
    }
    return true;
  }
  // How far the cell's pixels are from the glyph's, on average (a comma and a full stop both
  // match where a comma is; its tail tells them apart).
  double Difference(const Glyph& g, int x0, int y0) const {
    double sum = 0;
    int n = 0;
    for (size_t i = 0; i < g.cover.size(); ++i) {
      int x = x0 + static_cast<int>(i) % g.advance, y = y0 + static_cast<int>(i) / g.advance;
      if (x < 0 || y < 0 || x >= shot_.width || y >= shot_.height) continue;
      sum += std::abs(Inked(shot_.At(x, y), ink_) - g.cover[i]);
      ++n;
    }
    return n ? sum / n : 1.0;
  }
  // The glyph read at a place: of those that match, the one nearest the pixels.
  const Glyph* At(const std::vector<Glyph>& glyphs, int x, int y) const {
    const Glyph* best = nullptr;
    double bestDifference = 0;
    for (const Glyph& g : glyphs) {
      if (g.core.empty() || !Matches(g, x, y)) continue;
      double d = Difference(g, x, y);
      if (!best || d < bestDifference) {
        best = &g;
        bestDifference = d;
      }
    }
    return best;
  }
  const Pixels& Shot() const { return shot_; }

 private:
  Pixels shot_;
  COLORREF ink_;
};

}  // namespace

std::vector<std::string> ReadScreenText(const RECT& screen, HFONT font, COLORREF ink, std::string_view alphabet) {
  std::vector<std::string> lines;
  Canvas probe(1, 1);
  HGDIOBJ old = SelectObject(probe.Dc(), font);
  TEXTMETRICA tm = {};
  GetTextMetricsA(probe.Dc(), &tm);
  SelectObject(probe.Dc(), old);
  const int lineHeight = tm.tmHeight;

  std::vector<Glyph> glyphs;
  const Glyph* space = nullptr;
  std::vector<std::string> chars = Characters(alphabet);
  if (std::find(chars.begin(), chars.end(), ".") == chars.end()) chars.push_back(".");
  for (const std::string& c : chars) glyphs.push_back(MakeGlyph(c, font, ink, lineHeight));
  for (const Glyph& g : glyphs)
    if (g.text == " ") space = &g;

  Reader reader(Grab(screen), ink);
  const Pixels& shot = reader.Shot();
  // The line whose glyphs sit in row y: read from its first glyph to the right; its glyph count.
  auto readRow = [&](int y, std::string& line) {
    int count = 0;
    line.clear();
    for (int x = 0; x < shot.width && count == 0; ++x) {
      const Glyph* first = reader.At(glyphs, x, y);
      // A dot alone could sit on part of a larger glyph: it does not start a line.
      if (!first || first->text == ".") continue;
      line = first->text;
      count = 1;
      for (int at = x + first->advance;;) {
        if (const Glyph* g = reader.At(glyphs, at, y)) {
          line += g->text;
          at += g->advance;
          ++count;
          continue;
        }
        const Glyph* next = space ? reader.At(glyphs, at + space->advance, y) : nullptr;
        if (!next || !reader.Matches(*space, at, y)) break;
        line += " " + next->text;
        at += space->advance + next->advance;
        count += 2;
      }
    }
    return count;
  };
  // A glyph may also match a few rows off its line (a long stroke): of the rows near the first
  // one that reads, the line is the one that reads the most.
  const int letters = std::max(1, static_cast<int>(tm.tmHeight - tm.tmInternalLeading));
  for (int y = 0; y + 1 < shot.height; ++y) {
    std::string line;
    int best = readRow(y, line);
    if (best == 0) continue;
    int lineY = y;
    for (int dy = 1; dy < letters && y + dy + 1 < shot.height; ++dy) {
      std::string other;
      int n = readRow(y + dy, other);
      if (n > best) {
        best = n;
        line = other;
        lineY = y + dy;
      }
    }
    lines.push_back(line);
    // The next line lies below this one's letters.
    y = lineY + letters - 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l;
  return out;
}

std::string ShowLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : " | ") + l;
  return out;
}

RECT ShownRect(HWND child) {
  RECT r = {};
  GetWindowRect(child, &r);
  for (HWND p = GetParent(child); p; p = GetParent(p)) {
    RECT pr;
    GetClientRect(p, &pr);
    MapWindowPoints(p, nullptr, reinterpret_cast<POINT*>(&pr), 2);
    IntersectRect(&r, &r, &pr);
    if (!(GetWindowLongA(p, GWL_STYLE) & WS_CHILD)) break;
  }
  return r;
}

}  // namespace e2e
