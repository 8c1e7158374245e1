// Small GDI helpers shared by the controls. Fonts are cached for the process; every other
// GDI object made here is released before the call returns.
#pragma once
#include <windows.h>

#include <functional>
#include <string_view>

namespace kit {

// The interface font at a pixel height (cached, never freed by callers).
HFONT UiFont(int pixelHeight, bool bold = false, bool underline = false);

void FillSolid(HDC dc, const RECT& rc, COLORREF color);
// Vertical gradient from `top` to `bottom` colour.
void FillGradient(HDC dc, const RECT& rc, COLORREF top, COLORREF bottom);
inline constexpr COLORREF kNoBorder = 0xFFFFFFFF;
// Rounded rectangle; `border` kNoBorder for none.
void FillRound(HDC dc, const RECT& rc, int radius, COLORREF fill, COLORREF border = kNoBorder);
// The one-pixel border of a skinned window.
void DrawBorder(HDC dc, const RECT& rc);
// Text in a rectangle with DrawText flags, transparent background.
void DrawTextIn(HDC dc, std::string_view text, RECT rc, COLORREF color, HFONT font, UINT format);

// Double buffering for a window's paint, in bands: paint(dc) draws the whole client area in
// client coordinates and is called once per band of the target's visible part; each band is
// then copied to the target. A band holds at most about 256 KiB, so a large window of which
// only strips show (a frame behind the pages) needs no buffer of its whole size.
void PaintInBands(HDC target, const RECT& client, const std::function<void(HDC)>& paint);

// Colours of the look.
inline constexpr COLORREF kMainBlue = 0xE4A43E;    // RGB 62,164,228
inline constexpr COLORREF kDarkBlue = 0xC07A1E;    // RGB 30,122,192
inline constexpr COLORREF kTextGrey = 0x606060;
inline constexpr COLORREF kLightGrey = 0xEEEEEE;
inline constexpr COLORREF kBorderGrey = 0xD8D8D8;
inline constexpr COLORREF kPageColor = 0xFFFFFF;
inline constexpr COLORREF kWindowBorder = 0xDCCDBE;  // RGB 190,205,220

}  // namespace kit
