// PNG through libpng's simplified read API.
#include <png.h>

#include "kit/image.h"

namespace kit {

std::shared_ptr<Image> DecodePng(std::string_view bytes) {
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return nullptr;
  // The size is checked before any pixels are allocated.
  if (img.width == 0 || img.height == 0 || img.width > 8192 || img.height > 8192) {
    png_image_free(&img);
    return nullptr;
  }
  // BGRA matches the Image's 32-bit layout; the stride of 0 below lets libpng compute the row
  // size.
  img.format = PNG_FORMAT_BGRA;
  auto out = std::make_shared<Image>(int(img.width), int(img.height));
  if (!png_image_finish_read(&img, nullptr, out->Pixels(), 0, nullptr)) {
    png_image_free(&img);
    return nullptr;
  }
  // AlphaBlend wants premultiplied colour.
  uint32_t* p = out->Pixels();
  // Opaque pixels are skipped; white at alpha 128 becomes 255*128/255 = 128 in each channel.
  for (size_t i = 0, n = size_t(img.width) * img.height; i < n; ++i) {
    uint32_t v = p[i], a = v >> 24;
    if (a == 255) continue;
    uint32_t b = (v & 0xFF) * a / 255, g = ((v >> 8) & 0xFF) * a / 255, r = ((v >> 16) & 0xFF) * a / 255;
    p[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
  return out;
}

}  // namespace kit
