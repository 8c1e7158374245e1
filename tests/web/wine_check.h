// Whether the tests run under Wine, where some platform answers differ from Windows.
#pragma once
#include <windows.h>

inline bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
