/*
 * Maps the suite's Linux paths, taken from environment variables, onto Wine's Z: drive, and makes
 * each test a fresh scratch folder. It also holds small whole-file helpers built on Win32 file
 * calls. ScratchDir relies on RemoveTree to empty a folder left by an earlier run before creating
 * it again.
 */
#include "support/test_paths.h"

#include <windows.h>

#include <cstdlib>

namespace testing_paths {

// Each '/' becomes '\' after the "Z:" prefix, so "/tmp/x" gives "Z:\tmp\x".
std::string UnixToWin(const std::string& unixPath) {
  std::string out = "Z:";
  for (char c : unixPath) out += (c == '/') ? '\\' : c;
  return out;
}

static std::string EnvPath(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable gives an empty string, so BinDir() + "\\..\\scratch" then starts at "\..".
  return v ? UnixToWin(v) : std::string();
}

std::string BinDir() { return EnvPath("TOLVRIK_BIN"); }
std::string SourceDir() { return EnvPath("TOLVRIK_SOURCE"); }

std::string ScratchDir(const std::string& name) {
  // TOLVRIK_SCRATCH: an area of its own for a run of the same cases beside the suite's.
  std::string dir = std::getenv("TOLVRIK_SCRATCH") ? EnvPath("TOLVRIK_SCRATCH") : BinDir() + "\\..\\scratch";
  // Only this one level is created; if it already exists, the failure is ignored.
  CreateDirectoryA(dir.c_str(), nullptr);
  dir += "\\" + name;
  // Removing and recreating the folder means a test never sees files from an earlier run of the
  // same name.
  RemoveTree(dir);
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

std::string ReadFileBytes(const std::string& path) {
  // The wide share mode lets a file be read while another process still holds it open for writing
  // or deletion.
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return std::string();
  std::string out;
  char buf[65536];
  DWORD n = 0;
  while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
  CloseHandle(f);
  return out;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  // CREATE_ALWAYS truncates an existing file; a short write makes the result false.
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD n = 0;
  BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(f);
  return ok && n == bytes.size();
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void RemoveTree(const std::string& path) {
  DWORD attr = GetFileAttributesA(path.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) return;
  if (!(attr & FILE_ATTRIBUTE_DIRECTORY)) {
    // The read-only attribute is cleared first, because DeleteFileA refuses a read-only file.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    return;
  }
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string n = fd.cFileName;
      // Skipping "." and ".." keeps the recursion from walking into the folder itself or its
      // parent.
      if (n == "." || n == "..") continue;
      RemoveTree(path + "\\" + n);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
  // The folder is removed only after its entries; failures at any step are ignored.
  RemoveDirectoryA(path.c_str());
}

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  // The search resumes after each match, so "aa" is counted twice in "aaaa", not three times.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace testing_paths
