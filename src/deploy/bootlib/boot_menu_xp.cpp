// Windows XP and older: boot.ini backed up to boot.in_, then grldr made its default entry.
// The DOS side of the boot chain puts boot.in_ back, so the edit is undone after one start.
#include "deploy/bootlib/boot_library.h"

#include "kit/text.h"

namespace {

bool IsFile(const std::string& path) {
  DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

// True when an earlier call has already made our entry the default.
bool BootsOurEntry(const std::string& ini, const std::string& entry) {
  char value[MAX_PATH] = {};
  GetPrivateProfileStringA("boot loader", "default", "", value, sizeof value, ini.c_str());
  return kit::EqualsIgnoreCaseAscii(kit::TrimSpaces(value), entry);
}

}  // namespace

int WriteXpBootMenu() {
  const std::string root = bootlib::SystemDriveRoot();
  const std::string ini = root + "boot.ini";
  const std::string backup = root + "boot.in_";
  const std::string entry = root + "grldr";

  DWORD attributesBefore = GetFileAttributesA(ini.c_str());
  SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  bootlib::DispatchPendingMessages();

  // Once boot.ini boots our entry, boot.in_ holds the only copy of the original; copying the
  // edited file over it would make every later start run the boot chain again.
  bool keepBackup = BootsOurEntry(ini, entry) && IsFile(backup);
  if (!keepBackup && !CopyFileA(ini.c_str(), backup.c_str(), FALSE)) {
    // Without a backup the DOS side cannot restore boot.ini, so it is left as it was.
    if (attributesBefore != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(ini.c_str(), attributesBefore);
    return 0;
  }
  bootlib::DispatchPendingMessages();

  bool written = WritePrivateProfileStringA("boot loader", "timeout", "5", ini.c_str());
  bootlib::DispatchPendingMessages();
  const std::string title = "\"" + bootlib::BootMenuTitle + "\"";
  written = WritePrivateProfileStringA("operating systems", entry.c_str(), title.c_str(), ini.c_str()) && written;
  bootlib::DispatchPendingMessages();
  written = WritePrivateProfileStringA("boot loader", "default", entry.c_str(), ini.c_str()) && written;
  if (written) return 1;
  // A half-edited boot.ini goes back to the copy just made.
  CopyFileA(backup.c_str(), ini.c_str(), FALSE);
  if (attributesBefore != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(ini.c_str(), attributesBefore);
  return 0;
}
