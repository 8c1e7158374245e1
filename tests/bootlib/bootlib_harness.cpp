/*
 * Provides the bootlib tests with a run directory holding a copy of bootlib_call.exe, launches it
 * on the build's qrx.dll, and reads back the line files the tools write. Removed deletes paths
 * both on construction and on destruction. SystemBcdeditDouble copies the recording double over
 * Windows' own bcdedit.exe and sets TOLVRIK_BCDEDIT_RECORD. Child processes see that variable
 * because RunProgram passes no environment of its own.
 */
#include "bootlib/bootlib_harness.h"

#include <windows.h>

#include <cstdlib>

#include "support/test_paths.h"
#include "support/test_time.h"

namespace bootlib_test {

using namespace testing_paths;

std::string SystemRoot() {
  char dir[MAX_PATH] = {};
  GetWindowsDirectoryA(dir, MAX_PATH);
  // Only the drive letter of the Windows directory is kept; for example, "C:\WINDOWS" becomes
  // "C:\".
  return std::string(1, dir[0]) + ":\\";
}

std::string PayloadFile(const std::string& name) {
  const char* dir = std::getenv("TOLVRIK_BOOT_PAYLOAD");
  return UnixToWin(dir ? dir : "") + "\\" + name;
}

std::string MakeRunDir(const std::string& name) {
  std::string dir = ScratchDir(name);
  CopyFileA((BinDir() + "\\bootlib_call.exe").c_str(), (dir + "\\bootlib_call.exe").c_str(), FALSE);
  return dir;
}

int CallLibrary(const std::string& runDir, const std::string& args) {
  // Both paths are quoted so spaces survive, while args are appended as given.
  return RunProgram("\"" + runDir + "\\bootlib_call.exe\" \"" + BinDir() + "\\qrx.dll\" " + args, runDir);
}

int RunProgram(std::string commandLine, const std::string& dir) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // A null environment makes the child inherit this process's variables, which is how the
  // TOLVRIK_BCDEDIT_* settings reach the double.
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
    return -1;
  DWORD code = static_cast<DWORD>(-1);
  // On time-out the child is killed and code stays at DWORD −1, which is returned as −1.
  if (WaitForSingleObject(pi.hProcess, TestTimeoutMs(60000)) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  else TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string text = ReadFileBytes(path), line;
  for (char c : text) {
    if (c == '\n') {
      // Removing a trailing CR lets CR LF and LF files give the same lines.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // A last line without a line end is kept; text that ends in a line end adds no empty line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> ExpectedBcdeditArguments() {
  const std::string id = "{ffffffff-8d96-11de-8e71-ffffffffffff}";
  char sys[MAX_PATH] = {};
  GetSystemDirectoryA(sys, MAX_PATH);
  // The doubled blanks are deliberate: the strings must equal, byte for byte, what the double
  // records after dropping only leading blanks.
  return {
      "/create  " + id + " /d \"Tolvrik一键重装系统\" /application BOOTSECTOR",
      "/set " + id + " device partition=" + std::string(sys, 2),
      "/set  " + id + "  path  \\grldr.mbr",
      "/displayorder " + id + " /addlast",
      "/bootsequence " + id,
      "/timeout 5",
  };
}

Removed::Removed(std::vector<std::string> paths) : paths_(std::move(paths)) {
  // Removing the paths first makes the test start without files from an earlier run.
  for (const std::string& p : paths_) RemoveTree(p);
}

Removed::~Removed() {
  for (const std::string& p : paths_) RemoveTree(p);
}

// Where Windows keeps its own bcdedit.exe: on 64-bit Windows that is the 64-bit system folder,
// which a 32-bit process reaches only through Sysnative.
std::string SystemBcdeditDouble::Path() {
  char dir[MAX_PATH] = {};
  BOOL wow64 = FALSE;
  if (IsWow64Process(GetCurrentProcess(), &wow64) && wow64) {
    GetWindowsDirectoryA(dir, MAX_PATH);
    return std::string(dir) + "\\Sysnative\\bcdedit.exe";
  }
  GetSystemDirectoryA(dir, MAX_PATH);
  return std::string(dir) + "\\bcdedit.exe";
}

SystemBcdeditDouble::SystemBcdeditDouble(const std::string& record) {
  // FALSE lets the copy overwrite whatever bcdedit.exe is already there; the destructor then
  // deletes the file rather than restoring it.
  CopyFileA((BinDir() + "\\bcdedit_double.exe").c_str(), Path().c_str(), FALSE);
  SetEnvironmentVariableA("TOLVRIK_BCDEDIT_RECORD", record.c_str());
}

SystemBcdeditDouble::~SystemBcdeditDouble() {
  DeleteFileA(Path().c_str());
  SetEnvironmentVariableA("TOLVRIK_BCDEDIT_RECORD", nullptr);
}

}  // namespace bootlib_test
