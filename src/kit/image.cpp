/*
 * An Image owns a top-down 32-bit DIB section whose pixels decoders write directly and then
 * summarise with UpdateOpacity. Draw uses that flag to pick a plain copy, run fills, stretching or
 * alpha blending. DecodePicture picks a decoder from the leading signature bytes and wraps each
 * still picture as a one-frame Animation.
 */
#include "kit/image.h"

#include <cstring>

namespace kit {

BITMAPINFO TopDown32(int w, int h) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  // A negative height makes row 0 the top row, so pixel (x, y) is px_[y * width + x].
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  return bi;
}

// Sizes below 1 become 1, so a 0×5 request gives a 1×5 image.
Image::Image(int width, int height) : w_(width > 0 ? width : 1), h_(height > 0 ? height : 1) {
  BITMAPINFO bi = TopDown32(w_, h_);
  void* bits = nullptr;
  bmp_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  px_ = static_cast<uint32_t*>(bits);
  if (!px_) {  // out of GDI memory: keep a plain buffer so decoding still works
    static thread_local std::vector<uint32_t> none;
    none.assign(size_t(w_) * h_, 0);
    px_ = none.data();
  } else {
    std::memset(px_, 0, size_t(w_) * h_ * 4);
  }
}

Image::~Image() {
  if (bmp_) DeleteObject(bmp_);
}

void Image::UpdateOpacity() {
  opaque_ = true;
  // The image counts as opaque only if every pixel's top byte is 0xFF; the loop stops at the first
  // that is not.
  for (size_t i = 0, n = size_t(w_) * h_; i < n && opaque_; ++i) opaque_ = (px_[i] >> 24) == 0xFF;
}

void Image::Draw(HDC dc, int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH, BYTE alpha) const {
  if (!bmp_) return;
  if (srcW < 0) srcW = w_;
  if (srcH < 0) srcH = h_;
  if (w == srcW && h == srcH) {
    // Unscaled: only the part inside the clip box needs drawing.
    RECT clip, dst = {x, y, x + w, y + h}, part;
    if (GetClipBox(dc, &clip) != NULLREGION && IntersectRect(&part, &clip, &dst)) {
      // Example: drawn at x 10 and 100 wide, with the clip starting at x 50, part.left is 50, so
      // srcX grows by 40 and 60 columns are copied.
      srcX += part.left - x;
      srcY += part.top - y;
      x = part.left;
      y = part.top;
      w = srcW = part.right - part.left;
      h = srcH = part.bottom - part.top;
    } else if (GetClipBox(dc, &clip) != ERROR) {
      return;
    }
  }
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bmp_);
  if (opaque_ && alpha == 255) {
    if (w == srcW && h == srcH) {
      BitBlt(dc, x, y, w, h, mem, srcX, srcY, SRCCOPY);
    } else if (srcW == 1 && h == srcH && w > 1) {
      // A background column widened across a window: each row is one colour, so runs of equal
      // rows are solid fills, which cost far less than stretching pixel by pixel.
      FillColumnRuns(dc, x, y, w, srcX, srcY, srcH);
    } else {
      // Smoothing only matters when shrinking; enlarging (a background column) is a plain copy.
      bool shrink = w < srcW || h < srcH;
      int oldMode = SetStretchBltMode(dc, shrink ? HALFTONE : COLORONCOLOR);
      StretchBlt(dc, x, y, w, h, mem, srcX, srcY, srcW, srcH, SRCCOPY);
      SetStretchBltMode(dc, oldMode);
    }
  } else {
    // AC_SRC_ALPHA blends with the pixels' own alpha, which AlphaBlend takes as premultiplied;
    // alpha fades the whole image further.
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, w, h, mem, srcX, srcY, srcW, srcH, bf);
  }
  SelectObject(mem, old);
  DeleteDC(mem);
}

void Image::FillColumnRuns(HDC dc, int x, int y, int w, int srcX, int srcY, int rows) const {
  COLORREF old = GetBkColor(dc);
  int top = 0;
  while (top < rows) {
    // This walks down column srcX from row srcY, and equal neighbours extend a run: 40 rows of one
    // colour, then 60 of another, take two fills.
    uint32_t px = px_[size_t(srcY + top) * w_ + srcX];
    int end = top + 1;
    while (end < rows && px_[size_t(srcY + end) * w_ + srcX] == px) ++end;
    RECT rc = {x, y + top, x + w, y + end};
    // Pixels are 0xAARRGGBB while a COLORREF is 0x00BBGGRR, so the channels are taken apart and
    // rebuilt; alpha is ignored.
    SetBkColor(dc, RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF));
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    top = end;
  }
  SetBkColor(dc, old);
}

std::shared_ptr<Image> Image::Crop(int x, int y, int w, int h) const {
  auto out = std::make_shared<Image>(w, h);
  // Only the overlap with the source is copied; anything past its right or bottom edge stays
  // transparent, so such a crop is not opaque.
  for (int row = 0; row < h && y + row < h_; ++row)
    for (int col = 0; col < w && x + col < w_; ++col)
      out->px_[size_t(row) * w + col] = px_[size_t(y + row) * w_ + x + col];
  out->UpdateOpacity();
  return out;
}

std::shared_ptr<Image> DecodeBmp(std::string_view bytes) {
  if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || bytes.substr(0, 2) != "BM")
    return nullptr;
  auto* fh = reinterpret_cast<const BITMAPFILEHEADER*>(bytes.data());
  auto* ih = reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data() + sizeof *fh);
  // A negative height marks a top-down file; a zero height, a non-positive width or a pixel data
  // offset past the end is rejected.
  if (fh->bfOffBits >= bytes.size() || ih->biWidth <= 0 || ih->biHeight == 0) return nullptr;
  int w = ih->biWidth, h = ih->biHeight < 0 ? -ih->biHeight : ih->biHeight;
  if (w > 8192 || h > 8192) return nullptr;
  auto img = std::make_shared<Image>(w, h);
  HDC screen = GetDC(nullptr);
  BITMAPINFO bi = TopDown32(w, h);
  // Let GDI convert whatever depth the file has; the result is opaque.
  HBITMAP tmp = CreateDIBitmap(screen, ih, CBM_INIT, bytes.data() + fh->bfOffBits,
                               reinterpret_cast<const BITMAPINFO*>(ih), DIB_RGB_COLORS);
  // The header is passed as the BITMAPINFO so that a palette right after it is used; success needs
  // all h rows copied into the image.
  bool ok = tmp && GetDIBits(screen, tmp, 0, h, img->Pixels(), &bi, DIB_RGB_COLORS) == h;
  if (tmp) DeleteObject(tmp);
  ReleaseDC(nullptr, screen);
  if (!ok) return nullptr;
  // GDI's 32-bit copy carries no usable alpha, so each pixel is made fully opaque.
  for (int i = 0; i < w * h; ++i) img->Pixels()[i] |= 0xFF000000u;
  img->UpdateOpacity();
  return img;
}

std::shared_ptr<Animation> DecodePicture(std::string_view bytes) {
  // A null result from a decoder passes through as null; a still picture becomes one frame with a
  // delay of 0.
  auto still = [](std::shared_ptr<Image> img) -> std::shared_ptr<Animation> {
    if (!img) return nullptr;
    img->UpdateOpacity();
    auto a = std::make_shared<Animation>();
    a->frames.push_back(std::move(img));
    a->delaysMs.push_back(0);
    return a;
  };
  if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return still(DecodePng(bytes));
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") return still(DecodeJpeg(bytes));
  if (bytes.size() >= 6 && (bytes.substr(0, 6) == "GIF89a" || bytes.substr(0, 6) == "GIF87a")) return DecodeGif(bytes);
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "BM") return still(DecodeBmp(bytes));
  return nullptr;
}

void DrawBitmap(HDC dc, HBITMAP bmp, int x, int y, int w, int h) {
  if (!bmp) return;
  BITMAP bm = {};
  if (!GetObjectA(bmp, sizeof bm, &bm)) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bmp);
  int oldMode = SetStretchBltMode(dc, HALFTONE);
  // A 32-bit bitmap is taken to carry alpha and is blended; other depths are stretched in HALFTONE
  // mode.
  if (bm.bmBitsPixel == 32) {
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, w, h, mem, 0, 0, bm.bmWidth, bm.bmHeight, bf);
  } else {
    StretchBlt(dc, x, y, w, h, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  }
  SetStretchBltMode(dc, oldMode);
  SelectObject(mem, old);
  DeleteDC(mem);
}

}  // namespace kit
