#include "app/catalog/catalog_file.h"

#include <windows.h>

#include "app/globals.h"
#include "deploy/ghost_commands.h"
#include "kit/text.h"

namespace {
// A 10,240-byte buffer holds at most 10,239 bytes and the terminator.
constexpr DWORD kValueBufferSize = 10240;
}  // namespace

std::string CatalogFilePath() { return *DataDirectory + "\\config.ini"; }
std::string CatalogBackupFilePath() { return *DataDirectory + "\\configbak.ini"; }

std::string ReadCatalogValue(const std::string& file, const std::string& section, const char* key) {
  std::string buf(kValueBufferSize, '\0');
  DWORD n = GetPrivateProfileStringA(section.c_str(), key, "", &buf[0], kValueBufferSize, file.c_str());
  if (n >= kValueBufferSize) n = kValueBufferSize - 1;
  buf.resize(n);
  return buf;
}

std::string ReadSectionList(const std::string& file) { return ReadCatalogValue(file, "list", "list"); }

std::vector<std::string> SplitSectionList(const std::string& list) { return kit::SplitText(list, "|"); }

std::string ImageFilePath(const std::string& section) { return *DataDirectory + "\\" + section + ".gho"; }

namespace {

// CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9: Windows opens the device for such a base name
// whatever extension follows.
bool IsReservedDeviceName(const std::string& name) {
  const std::string base = name.substr(0, name.find('.'));
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* device : kDevices) {
    if (kit::EqualsIgnoreCaseAscii(base, device)) return true;
  }
  if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
  return kit::EqualsIgnoreCaseAscii(base.substr(0, 3), "COM") || kit::EqualsIgnoreCaseAscii(base.substr(0, 3), "LPT");
}

}  // namespace

bool IsSafeSectionName(const std::string& section) {
  // The name stands unquoted in the Ghost command line, which DOS reads after the restart;
  // that check also makes it well-formed GBK with no trail byte 5C or 7C.
  if (section.empty() || !FitsGhostOperand(section)) return false;
  bool dot = false;
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (static_cast<unsigned char>(c) >= 0x80) {  // a double-byte character
      ++i;
      dot = false;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':' || (c == '.' && dot)) return false;
    dot = c == '.';
  }
  // Windows drops a trailing "." from a file name (blanks are refused above).
  if (dot) return false;
  return !IsReservedDeviceName(section);
}
