// qrx.dll's start: the run directory becomes current and the boot entry's title is set.
#include "deploy/bootlib/boot_library.h"

#include "app/message_pump.h"
#include "kit/text.h"

namespace bootlib {

std::string BootMenuTitle;
std::string RunDirectory;
HMODULE LibraryModule = nullptr;

std::string SystemDriveRoot() {
  char dir[MAX_PATH] = {};
  GetWindowsDirectoryA(dir, MAX_PATH);
  return std::string(1, dir[0]) + ":\\";
}

void DispatchPendingMessages() { PumpPendingMessages(); }

namespace {

void OnLoad(HINSTANCE self) {
  LibraryModule = self;
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string exe(path, n < MAX_PATH ? n : 0);
  // A GBK trail byte can equal the backslash, so the cut is searched character-wise.
  int cut = kit::FindTextReverse(exe, "\\");
  RunDirectory = cut > 0 ? exe.substr(0, static_cast<size_t>(cut - 1)) : std::string();
  SetCurrentDirectoryA(RunDirectory.c_str());
  BootMenuTitle = "Tolvrik一键重装系统";
}

}  // namespace
}  // namespace bootlib

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(self);
    bootlib::OnLoad(self);
  } else if (reason == DLL_PROCESS_DETACH) {
    bootlib::BootMenuTitle.clear();
    bootlib::BootMenuTitle.shrink_to_fit();
  }
  return TRUE;
}
