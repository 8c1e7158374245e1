// The program's pictures, carried as RCDATA resources named after the artwork
// ("pending", "loading", "ok", "error", "row_icon", page backgrounds, button strips).
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/image.h"
#include "kit/resource_file.h"
#include "kit/window_desc.h"

namespace kit {

// The decoded artwork (cached for the process, any thread); null when absent or undecodable.
std::shared_ptr<const Animation> Artwork(std::string_view name);
// A text and the look it is drawn in.
struct PreparedText {
  std::string text;
  TextLook look;
};
// Prepares, on a worker thread, what a window's first paint needs: the fonts of the texts
// (their glyphs measured once) and then the named artwork decoded. A paint that asks for an
// artwork still being decoded waits for that decode instead of decoding it a second time.
void PrepareArtwork(std::vector<std::string> names, std::vector<PreparedText> texts);
// The program's 16 x 16 icon resource of that name (shared, not to be destroyed).
HICON SmallIcon(std::string_view name);

}  // namespace kit
