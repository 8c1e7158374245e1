// Imports what Windows XP SP3 lacks (a Vista kernel32 function, a secure msvcrt function)
// beside what it has, so the import check can be seen to refuse exactly those two.
#include <windows.h>

#include <cstddef>

extern "C" __declspec(dllimport) int __cdecl strcpy_s(char* dest, std::size_t size, const char* src);

int main() {
  char text[8];
  strcpy_s(text, sizeof text, "xp");
  return static_cast<int>(GetTickCount64() & 1) + static_cast<int>(GetTickCount() & 1) + text[0];
}
