/*
 * GDI drawing helpers that restore whatever they select or set in the device context. UiFont
 * caches fonts built on the first installed face that FaceName's probe finds, and guards the cache
 * with a mutex. PaintInBands renders through one reused memory bitmap, a band at a time.
 */
#include "kit/draw.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace kit {
namespace {
// The first installed face of a list that suits a Chinese interface: a font made with a
// face the system lacks reports another face back.
const std::string& FaceName() {
  // Never freed, as the font cache below: a worker preparing fonts may still use them while
  // the process ends.
  static const std::string& face = *new std::string([] {
    const char* faces[] = {"微软雅黑", "Microsoft YaHei", "WenQuanYi Micro Hei", "宋体", "SimSun"};
    HDC dc = GetDC(nullptr);
    std::string chosen = "宋体";
    for (const char* f : faces) {
      LOGFONTA lf = {};
      lf.lfHeight = -12;
      lf.lfCharSet = GB2312_CHARSET;
      lstrcpynA(lf.lfFaceName, f, LF_FACESIZE);
      HFONT font = CreateFontIndirectA(&lf);
      // The probe font goes into the screen DC only so GDI can report the face it matched; it is
      // then deselected and deleted.
      HGDIOBJ old = SelectObject(dc, font);
      char got[LF_FACESIZE] = {};
      GetTextFaceA(dc, sizeof got, got);
      SelectObject(dc, old);
      DeleteObject(font);
      if (lstrcmpiA(got, f) == 0) {
        chosen = f;
        break;
      }
    }
    ReleaseDC(nullptr, dc);
    return chosen;
  }());
  return face;
}
}  // namespace

HFONT UiFont(int pixelHeight, bool bold, bool underline) {
  static auto& mu = *new std::mutex;
  // Fonts are keyed by (height, bold, underline): UiFont(12) and UiFont(12, false, false) return
  // one handle, while UiFont(12, true) makes a second.
  static auto& cache = *new std::map<std::tuple<int, bool, bool>, HFONT>;
  std::lock_guard<std::mutex> lock(mu);
  auto key = std::make_tuple(pixelHeight, bold, underline);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  LOGFONTA lf = {};
  // A negative height asks for a character height in pixels rather than a cell height.
  lf.lfHeight = -pixelHeight;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = underline;
  lf.lfCharSet = GB2312_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  lstrcpynA(lf.lfFaceName, FaceName().c_str(), LF_FACESIZE);
  HFONT f = CreateFontIndirectA(&lf);
  cache[key] = f;
  return f;
}

void FillSolid(HDC dc, const RECT& rc, COLORREF color) {
  COLORREF old = SetBkColor(dc, color);
  // ETO_OPAQUE with no text fills rc with the background colour, so no brush is needed.
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

void FillGradient(HDC dc, const RECT& rc, COLORREF top, COLORREF bottom) {
  TRIVERTEX v[2] = {};
  v[0].x = rc.left; v[0].y = rc.top;
  // TRIVERTEX channels are 16-bit, so each 8-bit value moves to the high byte: 0x3E becomes
  // 0x3E00.
  v[0].Red = GetRValue(top) << 8; v[0].Green = GetGValue(top) << 8; v[0].Blue = GetBValue(top) << 8;
  v[1].x = rc.right; v[1].y = rc.bottom;
  v[1].Red = GetRValue(bottom) << 8; v[1].Green = GetGValue(bottom) << 8; v[1].Blue = GetBValue(bottom) << 8;
  GRADIENT_RECT g = {0, 1};
  GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
}

void FillRound(HDC dc, const RECT& rc, int radius, COLORREF fill, COLORREF border) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = border == kNoBorder ? static_cast<HPEN>(GetStockObject(NULL_PEN)) : CreatePen(PS_SOLID, 1, border);
  HGDIOBJ ob = SelectObject(dc, brush), op = SelectObject(dc, pen);
  int extra = border == kNoBorder ? 1 : 0;  // a null pen draws one pixel short
  RoundRect(dc, rc.left, rc.top, rc.right + extra, rc.bottom + extra, radius * 2, radius * 2);
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(brush);
  if (border != kNoBorder) DeleteObject(pen);
}

void DrawBorder(HDC dc, const RECT& rc) {
  HBRUSH b = CreateSolidBrush(kWindowBorder);
  FrameRect(dc, &rc, b);
  DeleteObject(b);
}

// rc is taken by value, so DrawText changes only the local copy; DT_NOPREFIX makes '&' draw as
// itself.
void DrawTextIn(HDC dc, std::string_view text, RECT rc, COLORREF color, HFONT font, UINT format) {
  HGDIOBJ old = SelectObject(dc, font);
  int mode = SetBkMode(dc, TRANSPARENT);
  COLORREF oc = SetTextColor(dc, color);
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), &rc, format | DT_NOPREFIX);
  SetTextColor(dc, oc);
  SetBkMode(dc, mode);
  SelectObject(dc, old);
}

void PaintInBands(HDC target, const RECT& client, const std::function<void(HDC)>& paint) {
  constexpr int kBandBytes = 256 * 1024;
  RECT box;
  if (GetClipBox(target, &box) == ERROR) box = client;
  // IntersectRect fails on an empty result, so from here on w and h are both positive.
  if (!IntersectRect(&box, &box, &client)) return;  // nothing of it shows
  int w = box.right - box.left, h = box.bottom - box.top;
  // Rows per band assume 4 bytes a pixel: an 800-pixel-wide box gets 262144 / 3200 = 81 rows, so a
  // 600-high box takes eight bands, the last of them 33 rows.
  int rows = std::max(1, std::min(h, kBandBytes / (4 * w)));
  HDC mem = CreateCompatibleDC(target);
  HBITMAP bmp = CreateCompatibleBitmap(target, w, rows);
  HGDIOBJ old = SelectObject(mem, bmp);
  for (int top = box.top; top < box.bottom; top += rows) {
    RECT band = {box.left, top, box.right, std::min(top + rows, static_cast<int>(box.bottom))};
    // Bands outside the update region are skipped, so paint runs only for the parts that show.
    if (!RectVisible(target, &band)) continue;
    // Shifting the origin maps client point (box.left, top) to the bitmap's corner, so paint keeps
    // drawing in client coordinates.
    SetViewportOrgEx(mem, -box.left, -top, nullptr);
    paint(mem);
    SetViewportOrgEx(mem, 0, 0, nullptr);
    BitBlt(target, band.left, band.top, w, band.bottom - band.top, mem, 0, 0, SRCCOPY);
  }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
}

}  // namespace kit
