/*
 * Appends one line, ended by CRLF, to the file named by TOLVRIK_TRACE_FILE, opening and closing
 * the file on each call. Tracing is off when the variable is unset or empty.
 */
#include "app/test_settings.h"

#include <windows.h>

void TraceLine(const std::string& line) {
  char path[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("TOLVRIK_TRACE_FILE", path, sizeof path) || !path[0]) return;
  // FILE_APPEND_DATA puts each write at the file's end, and OPEN_ALWAYS creates the file on first
  // use.
  HANDLE f = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  std::string data = line + "\r\n";
  DWORD written = 0;
  WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
  CloseHandle(f);
}
