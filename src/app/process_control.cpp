/*
 * Looks up processes by executable name through a Toolhelp snapshot, and ends them by identifier
 * with TerminateProcess.
 */
#include "app/process_control.h"

#include <windows.h>
#include <tlhelp32.h>

#include "kit/text.h"

bool ProcessNameMatches(const std::string& exeName, const std::string& name, bool caseSensitive) {
  return caseSensitive ? exeName == name : kit::EqualsIgnoreCaseAscii(exeName, name);
}

int FindProcessIdByName(const std::string& name, bool caseSensitive) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  // Stops at the first match in snapshot order; the snapshot is closed on both the found and the
  // not-found paths.
  for (BOOL more = Process32First(snap, &entry); more; more = Process32Next(snap, &entry)) {
    if (ProcessNameMatches(entry.szExeFile, name, caseSensitive)) {
      CloseHandle(snap);
      return static_cast<int>(entry.th32ProcessID);
    }
  }
  CloseHandle(snap);
  return 0;
}

int GetOwnProcessId() { return static_cast<int>(GetCurrentProcessId()); }

bool TerminateProcessById(int pid) {
  // -1, the default, stands for the calling process, so the call ends this program itself.
  if (pid == -1) pid = GetOwnProcessId();
  HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
  if (!h) return false;
  bool ok = TerminateProcess(h, 0) != FALSE;
  CloseHandle(h);
  return ok;
}
