/*
 * Reads the test settings from the environment on every call, so changing a variable takes effect
 * at the next trace or action. TraceLine opens, appends to and closes the file for each line, so
 * no handle is held between events.
 */
#include "kit/test_hooks.h"

#include <windows.h>

namespace kit {

std::string EnvText(const char* name) {
  char buf[1024] = {};
  DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
  return (n && n < sizeof buf) ? std::string(buf, n) : std::string();
}

void TraceLine(const std::string& line) {
  std::string path = EnvText("TOLVRIK_TRACE_FILE");
  if (path.empty()) return;
  // OPEN_ALWAYS creates a missing file and FILE_APPEND_DATA puts each write at its end. The
  // sharing flags let another process read or write the file meanwhile. An open that fails drops
  // the line silently.
  HANDLE f = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  std::string data = line + "\r\n";
  DWORD written = 0;
  WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
  CloseHandle(f);
}

bool RecordOnly() { return EnvText("TOLVRIK_RECORD_ONLY") == "1"; }

}  // namespace kit
