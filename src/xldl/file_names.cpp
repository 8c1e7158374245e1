/*
 * Builds and checks the paths of a download's target, temporary and progress files, creates save
 * folders, reads and replaces small files whole, and converts between UTF-16 and UTF-8. JoinPath
 * and EnsureDirectory both turn forward slashes into backslashes and pass their result through
 * Long. Long adds the extended-length prefix to long drive-absolute paths. PartPath and
 * ProgressPath derive the companion names from a joined target. DeleteTempFiles removes those two
 * files plus the ".tmp" that ReplaceSmallFile may leave beside the progress file.
 */
#include "xldl/file_names.h"

#include <windows.h>

namespace xldl {
namespace {

// Upper-cases only ASCII letters, which is enough for the ASCII device names compared below.
std::wstring Upper(std::wstring s) {
  for (wchar_t& c : s)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return s;
}

bool IsDriveAbsolute(const std::wstring& p) {
  return p.size() >= 3 && ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z')) && p[1] == L':' &&
         p[2] == L'\\';
}

// Absolute drive paths longer than MAX_PATH get the "\\?\" prefix.
std::wstring Long(const std::wstring& p) {
  // The cut at MAX_PATH - 12 (248 characters) matches the length CreateDirectoryW accepts without
  // the prefix. Relative paths and UNC paths always pass through unchanged.
  if (p.size() < MAX_PATH - 12 || !IsDriveAbsolute(p)) return p;
  return L"\\\\?\\" + p;
}

}  // namespace

bool IsPlainFileName(const std::wstring& name) {
  if (name.empty() || name.size() > 240 || name == L"." || name == L"..") return false;
  for (wchar_t c : name)
    if (c < 0x20 || wcschr(L"\\/:*?\"<>|", c)) return false;
  // Only the part before the first dot counts, with trailing spaces dropped. For example, "nul
  // .tar.gz" gives "NUL " and then "NUL", which is refused, as are "con.txt" and "Aux".
  std::wstring stem = Upper(name.substr(0, name.find(L'.')));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
  for (const wchar_t* d : kDevices)
    if (stem == d) return false;
  // Refuses COM1 to COM9 and LPT1 to LPT9. "COM0" and "COM10" pass.
  if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) && stem[3] >= L'1' &&
      stem[3] <= L'9')
    return false;
  return true;
}

std::wstring JoinPath(const std::wstring& dir, const std::wstring& name) {
  std::wstring d = dir;
  for (wchar_t& c : d)
    if (c == L'/') c = L'\\';
  // For example, "C:/dl" and "a.bin" give "C:\dl\a.bin". An empty dir leaves the bare name, a
  // relative path.
  if (!d.empty() && d.back() != L'\\') d += L'\\';
  return Long(d + name);
}

bool EnsureDirectory(const std::wstring& dir) {
  std::wstring d = dir;
  for (wchar_t& c : d)
    if (c == L'/') c = L'\\';
  while (d.size() > 3 && d.back() == L'\\') d.pop_back();
  if (d.empty()) return false;
  DWORD attr = GetFileAttributesW(Long(d).c_str());
  // An existing entry counts only when it is a folder. A file with that name makes the call fail.
  if (attr != INVALID_FILE_ATTRIBUTES) return (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
  size_t cut = d.find_last_of(L'\\');
  // Creates parents first, stopping at a drive ("C:") or a leading backslash. For example,
  // "C:\a\b" cuts at 4 and ensures "C:\a". That cuts at 2 after a colon, so "C:\a" is created
  // directly, and then "C:\a\b".
  if (cut != std::wstring::npos && cut > 0 && !(cut == 2 && d[1] == L':')) {
    if (!EnsureDirectory(d.substr(0, cut))) return false;
  }
  if (CreateDirectoryW(Long(d).c_str(), nullptr)) return true;
  // A failed create still succeeds when the folder exists now, for instance when it appeared in
  // the meantime.
  attr = GetFileAttributesW(Long(d).c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring PartPath(const std::wstring& target) { return target + L".part"; }
std::wstring ProgressPath(const std::wstring& target) { return target + L".part.info"; }

bool ReadSmallFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  char buf[4096];
  DWORD n = 0;
  bool ok = true;
  // Reads until ReadFile reports zero bytes. A read error, or passing 1 MiB, makes the result
  // false, and bytes keeps what was read so far.
  while ((ok = ReadFile(f, buf, sizeof buf, &n, nullptr) != 0) && n) {
    bytes.append(buf, n);
    if (bytes.size() > (1 << 20)) { ok = false; break; }
  }
  CloseHandle(f);
  return ok;
}

bool ReplaceSmallFile(const std::wstring& path, const std::string& bytes) {
  std::wstring tmp = path + L".tmp";
  HANDLE f = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD n = 0;
  // On disk before it takes the name: after a power loss the old file or the new one is there whole.
  bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) && n == bytes.size() &&
            FlushFileBuffers(f);
  CloseHandle(f);
  // Write-through makes the rename itself reach the disk before the call returns.
  if (ok) ok = MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) DeleteFileW(tmp.c_str());
  return ok;
}

bool DeleteTempFiles(const std::wstring& dir, const std::wstring& name) {
  if (!IsPlainFileName(name) || dir.empty()) return false;
  std::wstring target = JoinPath(dir, name);
  bool ok = true;
  for (const std::wstring& p : {PartPath(target), ProgressPath(target), ProgressPath(target) + L".tmp"}) {
    // A file that is already gone counts as deleted. Only one that still exists after a failed
    // delete makes the result false.
    if (!DeleteFileW(p.c_str()) && GetFileAttributesW(p.c_str()) != INVALID_FILE_ATTRIBUTES) ok = false;
  }
  return ok;
}

std::string ToUtf8(const std::wstring& w) {
  if (w.empty()) return std::string();
  // The first call measures the output and the second fills it. A conversion failure yields an
  // empty string.
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

std::wstring FromUtf8(const std::string& s) {
  if (s.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

}  // namespace xldl
