#include "app/system_paths.h"

#include <windows.h>

std::string GetSystemDriveRoot() {
  char dir[MAX_PATH + 1] = {};
  UINT n = GetWindowsDirectoryA(dir, sizeof dir);
  bool ok = n > 0 && n < sizeof dir;
  return std::string(dir, ok ? 1 : 0) + ":\\";
}
