#include "kit/image_group.h"

namespace kit {

ImageGroup::~ImageGroup() { Destroy(); }

void ImageGroup::Create(int width, int height) {
  Destroy();
  width_ = width;
  height_ = height;
}

int ImageGroup::LoadFromBytes(const std::string&) {
  // Decoding arrives with the picture loader.
  return 0;
}

HBITMAP ImageGroup::Bitmap(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return bitmaps_[index - 1];
}

void ImageGroup::Destroy() {
  for (HBITMAP b : bitmaps_) DeleteObject(b);
  bitmaps_.clear();
}

}  // namespace kit
