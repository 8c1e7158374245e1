#include "app/userdata/file_tree.h"

#include <windows.h>

#include <deque>
#include <memory>

#include "app/message_pump.h"
#include "kit/text.h"

namespace {

const DWORD kCopyChunk = 1 << 20;  // a stop is noticed within one chunk of a large file

bool IsDotName(const char* name) { return !lstrcmpA(name, ".") || !lstrcmpA(name, ".."); }

std::string WithBackslash(const std::string& path) { return EndsWithBackslash(path) ? path : path + "\\"; }

bool IsDriveRoot(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && (path.size() == 2 || (path.size() == 3 && path[2] == '\\'));
}

struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  ~Handle() { Close(); }
  void Close() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
  }
  bool Valid() const { return h != INVALID_HANDLE_VALUE; }
};

void DeleteQuietly(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

// Writes the open `in` (described by `info`) into a new file at `target`, with
// the source's last-write time; removes what it wrote when it fails or is stopped.
bool WriteCopy(HANDLE in, const WIN32_FILE_ATTRIBUTE_DATA& info, const std::string& target,
               const StopSignal* stop) {
  Handle out;
  out.h = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (!out.Valid()) return false;

  ULONGLONG size = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  DWORD bufferSize = size < kCopyChunk ? DWORD(size) + 1 : kCopyChunk;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[bufferSize]);
  bool ok = buffer != nullptr;
  while (ok) {
    if (StopRequested(stop)) {
      SetLastError(ERROR_CANCELLED);
      ok = false;
      break;
    }
    DWORD got = 0, put = 0;
    if (!ReadFile(in, buffer.get(), bufferSize, &got, nullptr)) ok = false;
    else if (got == 0) break;
    else if (!WriteFile(out.h, buffer.get(), got, &put, nullptr) || put != got) ok = false;
  }
  if (ok) SetFileTime(out.h, nullptr, nullptr, &info.ftLastWriteTime);
  DWORD error = GetLastError();
  if (!CloseHandle(out.h)) ok = false;
  out.h = INVALID_HANDLE_VALUE;
  if (!ok) {
    DeleteQuietly(target);
    SetLastError(error);
  }
  return ok;
}

// How many leading components name the root that is taken to exist: the drive (D:), or a
// share (\\server\share), either of them also behind the \\?\ prefix. The empty components
// of such a root are part of it: dropping them would bend a share onto the current drive.
size_t RootParts(const TextArray& parts) {
  bool twoSlashes = parts.size() > 2 && parts[0].empty() && parts[1].empty();
  if (!twoSlashes) return 1;
  if (parts[2] == "?" || parts[2] == ".") {
    return parts.size() > 3 && kit::EqualsIgnoreCaseAscii(parts[3], "UNC") ? 6 : 4;
  }
  return 4;
}

}  // namespace

bool EndsWithBackslash(const std::string& path) { return kit::LastChar(path) == "\\"; }

bool DirectoryExists(const std::string& path) {
  DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void ListFilesRecursive(const std::string& root, TextArray& files, const StopSignal* stop) {
  std::deque<std::string> queue{root};
  while (!queue.empty() && !StopRequested(stop)) {
    std::string dir = WithBackslash(queue.front());
    queue.pop_front();
    // One enumeration gives both lists in enumeration order: subdirectories join the queue,
    // files join the result. Links to directories are never entered, so a loop cannot arise.
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((dir + "*.*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (IsDotName(entry.cFileName) || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        queue.push_back(dir + entry.cFileName);
      } else {
        files.push_back(dir + entry.cFileName);
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    PumpPendingMessages();
  }
}

int CreateDirectoryTree(std::string& path) {
  if (kit::TrimSpaces(path).empty()) return -1;
  if (EndsWithBackslash(path)) path.pop_back();
  if (DirectoryExists(path)) {
    path += '\\';
    return 0;
  }
  TextArray parts = kit::SplitText(path, "\\");
  size_t root = RootParts(parts);
  if (root > 1 && parts.size() <= root) return -1;  // a share that is not there
  std::string level = parts[0];
  for (size_t k = 1; k < root; ++k) level += "\\" + parts[k];
  std::string firstCreated;
  for (size_t k = root; k < parts.size(); ++k) {
    if (parts[k].empty()) continue;  // doubled backslashes add no level
    level += "\\" + parts[k];
    if (DirectoryExists(level)) continue;
    if (CreateDirectoryA(level.c_str(), nullptr)) {
      if (firstCreated.empty()) firstCreated = level;
      continue;
    }
    if (DirectoryExists(level)) continue;  // made by someone else meanwhile
    if (!firstCreated.empty()) RemoveDirectoryTree(firstCreated);
    return -1;
  }
  path += '\\';
  return 1;
}

bool CopyFileOverwrite(const std::string& source, const std::string& target, bool failIfExists,
                       const StopSignal* stop) {
  DWORD targetAttr = GetFileAttributesA(target.c_str());
  if (targetAttr != INVALID_FILE_ATTRIBUTES) {
    if (failIfExists) {
      SetLastError(ERROR_FILE_EXISTS);
      return false;
    }
    // As the system's copy does: a read-only file or a directory is never replaced.
    if (targetAttr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
  }
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!GetFileAttributesExA(source.c_str(), GetFileExInfoStandard, &info)) return false;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  Handle in;
  in.h = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (!in.Valid()) return false;

  std::string partial = target + kPartialSuffix;
  bool viaPartial = partial.size() < MAX_PATH;
  const std::string& written = viaPartial ? partial : target;  // a name too long for a suffix
  if (!WriteCopy(in.h, info, written, stop)) return false;
  in.Close();
  if (viaPartial) {
    DWORD flags = failIfExists ? 0 : MOVEFILE_REPLACE_EXISTING;
    if (!MoveFileExA(partial.c_str(), target.c_str(), flags)) {
      DWORD error = GetLastError();
      DeleteQuietly(partial);
      SetLastError(error);
      return false;
    }
  }
  const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (info.dwFileAttributes & kept) {
    SetFileAttributesA(target.c_str(), info.dwFileAttributes & (kept | FILE_ATTRIBUTE_ARCHIVE));
  }
  return true;
}

bool RemoveDirectoryTree(const std::string& path) {
  if (kit::TrimSpaces(path).empty() || IsDriveRoot(path)) return false;
  std::string dir = WithBackslash(path);
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((dir + "*.*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (IsDotName(entry.cFileName)) continue;
      std::string child = dir + entry.cFileName;
      bool isDir = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
      if (isDir && !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        RemoveDirectoryTree(child);
      } else if (isDir) {
        // A junction or link: remove the link itself, never what it points at. Wine keeps
        // such links as symbolic links, which only the file deletion removes.
        if (!RemoveDirectoryA(child.c_str())) DeleteFileA(child.c_str());
      } else {
        DeleteQuietly(child);
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  std::string self = dir.substr(0, dir.size() - 1);
  SetFileAttributesA(self.c_str(), FILE_ATTRIBUTE_NORMAL);
  return RemoveDirectoryA(self.c_str()) != 0;
}
