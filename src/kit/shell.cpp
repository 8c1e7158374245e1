/*
 * Opens addresses and folders through the shell and starts programs, tracing each request first;
 * in record-only mode the trace is all that happens, and RunProgram returns -1.
 */
#include "kit/shell.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "kit/test_hooks.h"

namespace kit {

void OpenUrl(std::string_view address) {
  std::string a(address);
  TraceLine("OpenUrl " + a);
  if (RecordOnly()) return;
  ShellExecuteA(nullptr, "open", a.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenFolder(std::string_view path) {
  std::string p(path);
  TraceLine("OpenFolder " + p);
  if (RecordOnly()) return;
  ShellExecuteA(nullptr, nullptr, p.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

int RunProgram(std::string_view commandLine, bool hidden, bool wait) {
  std::string cmd(commandLine);
  TraceLine("RunProgram " + cmd);
  if (RecordOnly()) return -1;
  STARTUPINFOA si = {sizeof si};
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = hidden ? SW_HIDE : SW_SHOWNORMAL;
  PROCESS_INFORMATION pi = {};
  // CreateProcessA may write into the command line, hence the mutable copy.
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, hidden ? CREATE_NO_WINDOW : 0, nullptr, nullptr,
                      &si, &pi))
    return -1;
  DWORD code = 0;
  if (wait) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &code);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // Without wait the child is not awaited and 0 is returned; both handles are closed either way.
  return static_cast<int>(code);
}

}  // namespace kit
