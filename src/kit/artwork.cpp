#include "kit/artwork.h"

#include <map>
#include <mutex>

namespace kit {

std::string ResourceBytes(std::string_view name) {
  std::string n(name);
  HRSRC r = FindResourceA(nullptr, n.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (!r) return std::string();
  HGLOBAL g = LoadResource(nullptr, r);
  DWORD size = SizeofResource(nullptr, r);
  const void* p = g ? LockResource(g) : nullptr;
  if (!p) return std::string();
  return std::string(static_cast<const char*>(p), size);
}

std::shared_ptr<const Animation> Artwork(std::string_view name) {
  static std::mutex mu;
  static std::map<std::string, std::shared_ptr<const Animation>, std::less<>> cache;
  {
    std::lock_guard<std::mutex> lock(mu);
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
  }
  std::shared_ptr<const Animation> a = DecodePicture(ResourceBytes(name));
  std::lock_guard<std::mutex> lock(mu);
  cache.emplace(std::string(name), a);
  return a;
}

HICON SmallIcon(std::string_view name) {
  std::string n(name);
  return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), n.c_str(), IMAGE_ICON, 16, 16, LR_SHARED));
}

}  // namespace kit
