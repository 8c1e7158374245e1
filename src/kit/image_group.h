// A group of equally sized pictures, addressed by 1-based index. Each picture is a 32-bit
// DIB section with premultiplied alpha, as the catalog list's picture cells draw them.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace kit {

class Image;

class ImageGroup {
 public:
  ImageGroup() = default;
  ~ImageGroup();
  ImageGroup(const ImageGroup&) = delete;
  ImageGroup& operator=(const ImageGroup&) = delete;

  // Sets the picture size; drops any pictures held.
  void Create(int width, int height);
  // Loads one strip of pictures (PNG, JPEG, GIF or BMP bytes) side by side, each of the
  // group's width (a picture of another height is scaled); returns the count added.
  int LoadFromBytes(const std::string& bytes);
  // The bitmap of picture `index` (1-based), owned by the group; null when absent.
  HBITMAP Bitmap(int index) const;
  int Count() const { return static_cast<int>(pictures_.size()); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Destroy();

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::shared_ptr<Image>> pictures_;
};

}  // namespace kit
