#include "kit/artwork.h"

#include <map>
#include <mutex>

#include "kit/draw.h"
#include "kit/resource_file.h"

namespace kit {

namespace {
// One cache entry per name; the first caller decodes, a caller meanwhile waits for that decode.
struct CachedArt {
  std::once_flag once;
  std::shared_ptr<const Animation> art;
};

std::shared_ptr<CachedArt> CacheEntry(std::string_view name) {
  // Never freed: a decoding worker may still use them while the process ends.
  static auto& mu = *new std::mutex;
  static auto* cache = new std::map<std::string, std::shared_ptr<CachedArt>, std::less<>>;
  std::lock_guard<std::mutex> lock(mu);
  auto it = cache->find(name);
  if (it == cache->end()) it = cache->emplace(std::string(name), std::make_shared<CachedArt>()).first;
  return it->second;
}
}  // namespace

std::shared_ptr<const Animation> Artwork(std::string_view name) {
  std::shared_ptr<CachedArt> entry = CacheEntry(name);
  std::call_once(entry->once, [&] { entry->art = DecodePicture(ResourceBytes(name)); });
  return entry->art;
}

namespace {
using PrepareWork = std::pair<std::vector<std::string>, std::vector<PreparedText>>;

DWORD WINAPI PrepareThreadEntry(LPVOID param) {
  std::unique_ptr<PrepareWork> work(static_cast<PrepareWork*>(param));
  // Fonts first: the face is chosen once for the process and every label waits for it.
  HDC dc = CreateCompatibleDC(nullptr);
  for (const PreparedText& t : work->second) {
    HGDIOBJ old = SelectObject(dc, UiFont(t.look.size, t.look.bold));
    SIZE size;
    GetTextExtentPoint32A(dc, t.text.data(), static_cast<int>(t.text.size()), &size);
    SelectObject(dc, old);
  }
  DeleteDC(dc);
  for (const std::string& n : work->first) Artwork(n);
  return 0;
}
}  // namespace

void PrepareArtwork(std::vector<std::string> names, std::vector<PreparedText> texts) {
  if (names.empty() && texts.empty()) return;
  auto* work = new PrepareWork(std::move(names), std::move(texts));
  HANDLE h = CreateThread(nullptr, 0, PrepareThreadEntry, work, 0, nullptr);
  if (h)
    CloseHandle(h);
  else
    delete work;
}

HICON SmallIcon(std::string_view name) {
  std::string n(name);
  return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), n.c_str(), IMAGE_ICON, 16, 16, LR_SHARED));
}

}  // namespace kit
