/*
 * Restarts the machine either through ExitWindowsEx, after enabling SeShutdownPrivilege on this
 * process's token, or by starting the shutdown program as a child process. When kit::RecordOnly()
 * is true, each request is traced with kit::TraceLine instead, and it counts as accepted.
 * RequestRestarts makes both ExitWindowsEx requests and reports whether either one was accepted;
 * the other public functions discard every result.
 */
#include "deploy/restart.h"

#include <windows.h>

#include <string>

#include "kit/test_hooks.h"

namespace {

// True when the privilege is now enabled.
bool TryEnableShutdownPrivilege() {
  HANDLE token = nullptr;
  // If the token cannot be opened with rights to adjust it, the privilege cannot be enabled, so
  // this counts as failure.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  bool enabled = false;
  TOKEN_PRIVILEGES tp = {};
  if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &tp.Privileges[0].Luid)) {
    tp.PrivilegeCount = 1;
    tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // AdjustTokenPrivileges succeeds even when it could not assign the privilege.
    enabled = AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr) && GetLastError() == ERROR_SUCCESS;
  }
  // The token is closed whether or not the lookup worked.
  CloseHandle(token);
  return enabled;
}

// True when Windows accepted the request (or it was only recorded).
bool RequestExitWindows(UINT flags, const char* traced) {
  if (kit::RecordOnly()) {
    kit::TraceLine(std::string("ExitWindowsEx ") + traced);
    return true;
  }
  return ExitWindowsEx(flags, 0) != FALSE;
}

bool TryRebootMachine() {
  // The plain request is made even when the privilege could not be enabled, unlike the forced one.
  EnableShutdownPrivilege();
  return RequestExitWindows(EWX_REBOOT, "EWX_REBOOT");
}

bool TryForcedRestart() {
  // && stops early: no forced request is made without the privilege.
  return TryEnableShutdownPrivilege() && RequestExitWindows(EWX_REBOOT | EWX_FORCE, "EWX_REBOOT|EWX_FORCE");
}

}  // namespace

void EnableShutdownPrivilege() { TryEnableShutdownPrivilege(); }

void RebootMachine() { TryRebootMachine(); }

void ForcedRestart() { TryForcedRestart(); }

bool RequestRestarts() {
  // Separate statements make the forced request run first, and the plain one is still made when
  // the forced one was accepted.
  bool forced = TryForcedRestart();
  bool plain = TryRebootMachine();
  // The traced code is whatever error the plain attempt's calls left last.
  if (!forced && !plain) kit::TraceLine("Restart refused " + std::to_string(GetLastError()));
  return forced || plain;
}

void StartShutdownCommand() {
  static const char kCommand[] = "shutdown -r -s";
  if (kit::RecordOnly()) {
    kit::TraceLine(std::string("Run ") + kCommand);
    return;
  }
  // CreateProcessA may write into its command-line buffer, so the constant is copied into a
  // writable array of the same size.
  char line[sizeof kCommand];
  lstrcpyA(line, kCommand);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi = {};
  // The child is not waited on, so both handles are closed at once; a failed start is ignored.
  if (CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}
