// Imports what Windows XP SP3 lacks beside what it has, so the import check can be seen to
// refuse exactly those: functions of Vista and Windows 8 (some of which the MinGW-w64 headers
// declare even at the XP level, and XP Professional x64 Edition has, but not the 32-bit XP)
// and a secure msvcrt function.
#include <windows.h>

#include <cstddef>

extern "C" __declspec(dllimport) int __cdecl strcpy_s(char* dest, std::size_t size, const char* src);

int main(int argc, char**) {
  char text[8];
  strcpy_s(text, sizeof text, "xp");
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  ULONG guarantee = 0;
  SetThreadStackGuarantee(&guarantee);
  DWORD type = 0;
  RegGetValueA(HKEY_CURRENT_USER, "Software", "x", RRF_RT_ANY, &type, nullptr, nullptr);
  if (argc > 5) RegDeleteKeyExA(HKEY_CURRENT_USER, "Software\\x", 0, 0);
  return static_cast<int>(GetTickCount64() & 1) + static_cast<int>(GetTickCount() & 1) + text[0] +
         static_cast<int>(GetThreadId(GetCurrentThread()) & 1) +
         static_cast<int>(GetCurrentProcessorNumber() & 1) + static_cast<int>(now.dwLowDateTime & 1);
}
