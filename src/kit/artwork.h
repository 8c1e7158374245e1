// The program's pictures, carried as RCDATA resources named after the artwork
// ("pending", "loading", "ok", "error", "row_icon", page backgrounds, button strips).
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "kit/image.h"

namespace kit {

// The bytes of the named RCDATA resource of the program; empty when absent.
std::string ResourceBytes(std::string_view name);
// The decoded artwork (cached for the process, any thread); null when absent or undecodable.
std::shared_ptr<const Animation> Artwork(std::string_view name);
// The program's 16 x 16 icon resource of that name (shared, not to be destroyed).
HICON SmallIcon(std::string_view name);

}  // namespace kit
