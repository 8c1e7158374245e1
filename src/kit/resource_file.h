// Copying a resource of the program into a file of its own.
#pragma once
#include <string>

namespace kit {

enum class ResourceCopy { Written, Missing, NotWritten };

// Writes the named RCDATA resource as the whole file `path` (created or truncated, no
// sharing). An absent or empty resource writes nothing (Missing); a target that cannot be
// opened or written gives NotWritten.
ResourceCopy CopyResourceToFile(const char* name, const std::string& path);

}  // namespace kit
