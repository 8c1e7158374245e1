// Reading a resource of the program, or copying it into a file of its own, from the program
// file rather than from the loaded image.
#pragma once
#include <string>
#include <string_view>

namespace kit {

// The bytes of the named RCDATA resource of the program; empty when absent.
std::string ResourceBytes(std::string_view name);

enum class ResourceCopy { Written, Missing, NotWritten };

// Writes the named RCDATA resource as the whole file `path` (created or truncated, no
// sharing). An absent or empty resource writes nothing (Missing); a target that cannot be
// opened or written gives NotWritten.
ResourceCopy CopyResourceToFile(const char* name, const std::string& path);

}  // namespace kit
