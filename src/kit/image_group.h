// A group of equally sized pictures, addressed by 1-based index.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace kit {

class ImageGroup {
 public:
  ImageGroup() = default;
  ~ImageGroup();
  ImageGroup(const ImageGroup&) = delete;
  ImageGroup& operator=(const ImageGroup&) = delete;

  // Sets the picture size; drops any pictures held.
  void Create(int width, int height);
  // Loads one strip of pictures (PNG or JPEG bytes); returns the count added.
  int LoadFromBytes(const std::string& bytes);
  // The 32-bit bitmap of picture `index` (1-based), owned by the group; null when absent.
  HBITMAP Bitmap(int index) const;
  int Count() const { return static_cast<int>(bitmaps_.size()); }
  void Destroy();

 private:
  int width_ = 0, height_ = 0;
  std::vector<HBITMAP> bitmaps_;
};

}  // namespace kit
