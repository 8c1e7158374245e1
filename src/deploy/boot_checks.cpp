/*
 * Checks after a boot-library step that its effects are really on disk. Each carried boot file is
 * compared byte for byte against the library's resource, and on XP the boot.ini default entry and
 * its backup are checked, with a way to restore boot.ini from that backup.
 */
#include "deploy/boot_checks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/system_paths.h"
#include "deploy/bootlib/payload_ids.h"
#include "kit/text.h"

namespace {

bool IsFile(const std::string& path) {
  DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

// True when the file at `path` holds exactly `size` bytes equal to `bytes`.
bool HoldsExactly(const std::string& path, const void* bytes, DWORD size) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  // A size mismatch skips reading altogether. The file is read in 64 KiB chunks against the same
  // offset in `bytes`, and a short read or a differing chunk ends the loop with false.
  bool same = GetFileSize(f, nullptr) == size;
  std::vector<char> buffer(64 * 1024);
  for (DWORD done = 0; same && done < size;) {
    DWORD want = static_cast<DWORD>(std::min<size_t>(buffer.size(), size - done)), read = 0;
    same = ReadFile(f, buffer.data(), want, &read, nullptr) && read == want &&
           memcmp(buffer.data(), static_cast<const char*>(bytes) + done, want) == 0;
    done += read;
  }
  CloseHandle(f);
  return same;
}

}  // namespace

std::string FirstUnwrittenBootFile(HMODULE library, const std::string& root) {
  static const struct {
    int id;
    const char* name;
  } kFiles[] = {{QRX_RDOS_IMA, "rdos.ima"}, {QRX_GRLDR, "grldr"}, {QRX_MENU_LST, "menu.lst"}, {QRX_GRLDR_MBR, "grldr.mbr"}};
  for (const auto& f : kFiles) {
    const std::string path = root + f.name;
    HRSRC found = library ? FindResourceA(library, MAKEINTRESOURCEA(f.id), RT_RCDATA) : nullptr;
    HGLOBAL loaded = found ? LoadResource(library, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    // Any break in the resource chain, including a null library, reports the file. With no library
    // loaded, the result is therefore the first name, e.g. "C:\rdos.ima" for root "C:\".
    if (!bytes || !HoldsExactly(path, bytes, SizeofResource(library, found))) return path;
  }
  return std::string();
}

std::string UnwrittenBootFile() { return FirstUnwrittenBootFile(LoadedBootLibrary(), GetSystemDriveRoot()); }

bool XpBootEntryInPlace(const std::string& root) {
  const std::string ini = root + "boot.ini";
  char value[MAX_PATH] = {};
  // A missing file or key yields the empty default, which cannot equal root + "grldr". The value
  // is trimmed and compared ignoring ASCII case, so "c:\GRLDR" matches for root "C:\".
  GetPrivateProfileStringA("boot loader", "default", "", value, sizeof value, ini.c_str());
  return IsFile(ini) && kit::EqualsIgnoreCaseAscii(kit::TrimSpaces(value), root + "grldr") &&
         IsFile(root + "boot.in_");
}

void UndoXpBootEntry(const std::string& root) {
  const std::string ini = root + "boot.ini", backup = root + "boot.in_";
  if (!IsFile(backup)) return;
  // Setting archive alone clears read-only, hidden and system so that CopyFileA can overwrite the
  // file; those three are set again only when the copy succeeds.
  SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  if (CopyFileA(backup.c_str(), ini.c_str(), FALSE)) {
    SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }
}

bool BootEntryInPlace(BootExport which) {
  return which != BootExport::WriteXpBootMenu || XpBootEntryInPlace(GetSystemDriveRoot());
}

void UndoBootEntry(BootExport which) {
  if (which == BootExport::WriteXpBootMenu) UndoXpBootEntry(GetSystemDriveRoot());
}
