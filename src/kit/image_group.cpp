/*
 * Splits one decoded picture into cells of the group's size and keeps them as images, handing out
 * their bitmaps by 1-based index. Create must set the size first, since LoadFromBytes returns 0
 * without one; later loads append to the pictures held.
 */
#include "kit/image_group.h"

#include "kit/image.h"

namespace kit {

ImageGroup::~ImageGroup() { Destroy(); }

void ImageGroup::Create(int width, int height) {
  Destroy();
  width_ = width;
  height_ = height;
}

int ImageGroup::LoadFromBytes(const std::string& bytes) {
  auto anim = DecodePicture(bytes);
  if (!anim || anim->frames.empty() || width_ <= 0 || height_ <= 0) return 0;
  const Image& strip = *anim->frames[0];
  // A 100-wide strip with 32-wide cells yields 3; a strip narrower than one cell still yields one
  // scaled picture.
  int count = strip.Width() / width_;
  if (count < 1) count = 1;
  for (int i = 0; i < count; ++i) {
    if (strip.Height() == height_ && strip.Width() >= (i + 1) * width_) {
      pictures_.push_back(strip.Crop(i * width_, 0, width_, height_));
    } else {
      // Scale the picture into the group's size.
      auto img = std::make_shared<Image>(width_, height_);
      HDC screen = GetDC(nullptr);
      HDC mem = CreateCompatibleDC(screen);
      HGDIOBJ old = SelectObject(mem, img->Bitmap());
      int srcW = strip.Width() / count;
      strip.Draw(mem, 0, 0, width_, height_, i * srcW, 0, srcW, strip.Height());
      GdiFlush();
      img->UpdateOpacity();
      SelectObject(mem, old);
      DeleteDC(mem);
      ReleaseDC(nullptr, screen);
      pictures_.push_back(img);
    }
  }
  return count;
}

HBITMAP ImageGroup::Bitmap(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return pictures_[index - 1]->Bitmap();
}

void ImageGroup::Destroy() { pictures_.clear(); }

}  // namespace kit
