#include "app/system_paths.h"

#include <windows.h>

#include <cstring>

#include "kit/framework.h"

std::string GetSystemDriveRoot() {
  char dir[MAX_PATH + 1] = {};
  UINT n = GetWindowsDirectoryA(dir, sizeof dir);
  bool ok = n > 0 && n < sizeof dir;
  return std::string(dir, ok ? 1 : 0) + ":\\";
}

int GetOsBitness() {
  // IsWow64Process arrived with XP SP2; a system without it has no 64-bit edition to run us.
  using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
  static auto isWow64 =
      reinterpret_cast<IsWow64ProcessFn>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process"));
  BOOL flag = 0;
  if (isWow64) isWow64(GetCurrentProcess(), &flag);  // on failure the flag stays 0
  if (flag & 1) return 64;
  // A 64-bit build is never under WOW64, yet it only runs on 64-bit Windows.
  return sizeof(void*) == 8 ? 64 : 32;
}

std::string GetVolumeFileSystemName(const std::string& root) {
  char volumeName[256], fsName[256];
  memset(volumeName, ' ', 255);
  memset(fsName, ' ', 255);
  volumeName[255] = fsName[255] = '\0';
  DWORD serial = 0, maxComponent = 0;
  GetVolumeInformationA(root.c_str(), volumeName, 255, &serial, &maxComponent, nullptr, fsName,
                        255);
  return fsName;
}

void* RequireSystemFunctionAddress(const char* dll, const char* name) {
  HMODULE module = GetModuleHandleA(dll);
  if (!module) module = LoadLibraryA(dll);
  FARPROC fn = module ? GetProcAddress(module, name) : nullptr;
  if (!fn) kit::FatalError(std::string("找不到函数 ") + name + " (" + dll + ")");
  return reinterpret_cast<void*>(fn);
}
