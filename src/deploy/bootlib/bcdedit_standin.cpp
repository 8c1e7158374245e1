// Our bcdedit.exe: runs Windows' own bcdedit.exe with the same arguments and returns its
// exit code. A 32-bit process on 64-bit Windows reaches it through Sysnative, because its
// System32 is redirected to the 32-bit folder, which has no bcdedit.exe.
#include <windows.h>

#include <cstdio>
#include <string>

#include "deploy/bootlib/command_tail.h"

namespace {

bool IsWow64() {
  using IsWow64Fn = BOOL(WINAPI*)(HANDLE, PBOOL);
  auto isWow64 = reinterpret_cast<IsWow64Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process")));
  BOOL wow64 = FALSE;
  return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

std::string SystemBcdedit() {
  char dir[MAX_PATH] = {};
  if (IsWow64()) {
    GetSystemWindowsDirectoryA(dir, MAX_PATH);
    return std::string(dir) + "\\Sysnative\\bcdedit.exe";
  }
  GetSystemDirectoryA(dir, MAX_PATH);
  return std::string(dir) + "\\bcdedit.exe";
}

}  // namespace

int main() {
  const std::string program = SystemBcdedit();
  std::string commandLine = "\"" + program + "\"" + bootlib::CommandTail(GetCommandLineA());
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    std::fprintf(stderr, "无法启动 %s（错误 %lu）\n", program.c_str(), GetLastError());
    return 1;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}
