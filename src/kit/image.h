// Decoded pictures: 32-bit, premultiplied alpha, top-down, drawn with AlphaBlend.
// PNG through libpng's simplified API, JPEG through libjpeg, GIF (animated) through giflib.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kit {

// The layout of an image's pixels: 32 bits, rows from the top.
BITMAPINFO TopDown32(int w, int h);

class Image {
 public:
  Image(int width, int height);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int Width() const { return w_; }
  int Height() const { return h_; }
  // Premultiplied BGRA pixels, row by row from the top.
  uint32_t* Pixels() { return px_; }
  const uint32_t* Pixels() const { return px_; }
  // The DIB section holding the pixels (owned by the image).
  HBITMAP Bitmap() const { return bmp_; }
  // Draws the source rectangle (whole image when srcW < 0) stretched into x, y, w, h.
  void Draw(HDC dc, int x, int y, int w, int h, int srcX = 0, int srcY = 0, int srcW = -1, int srcH = -1,
            BYTE alpha = 255) const;
  // True when every pixel is opaque (drawn with a plain copy, much faster than blending).
  bool Opaque() const { return opaque_; }
  // Call after writing the pixels.
  void UpdateOpacity();
  // A copy of a part, as its own image.
  std::shared_ptr<Image> Crop(int x, int y, int w, int h) const;

 private:
  void FillColumnRuns(HDC dc, int x, int y, int w, int srcX, int srcY, int rows) const;
  int w_, h_;
  HBITMAP bmp_ = nullptr;
  uint32_t* px_ = nullptr;
  bool opaque_ = false;
};

// A picture with one or more frames; a still picture has one frame and no delay.
struct Animation {
  std::vector<std::shared_ptr<Image>> frames;
  std::vector<int> delaysMs;
  int Width() const { return frames.empty() ? 0 : frames[0]->Width(); }
  int Height() const { return frames.empty() ? 0 : frames[0]->Height(); }
};

// Decodes PNG, JPEG, GIF or BMP bytes; null when the bytes are none of these or are damaged.
std::shared_ptr<Animation> DecodePicture(std::string_view bytes);
std::shared_ptr<Image> DecodePng(std::string_view bytes);
std::shared_ptr<Image> DecodeJpeg(std::string_view bytes);
std::shared_ptr<Animation> DecodeGif(std::string_view bytes);
std::shared_ptr<Image> DecodeBmp(std::string_view bytes);
// Draws an HBITMAP (32-bit premultiplied DIB, or any other bitmap opaque) stretched.
void DrawBitmap(HDC dc, HBITMAP bmp, int x, int y, int w, int h);

}  // namespace kit
