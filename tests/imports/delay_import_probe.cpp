// Calls a delay-loaded function through its import slot only (as the headers' dllimport
// declarations make every call), the case in which the i686 linker once dropped the load stub.
#include <windows.h>
#include <shellapi.h>

int main(int argc, char**) {
  if (argc > 5) ShellExecuteA(nullptr, "open", "x", nullptr, nullptr, SW_HIDE);
  return 0;
}
