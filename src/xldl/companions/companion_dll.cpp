// A companion library of the download engine: present where the engine expects it, and
// loadable, with nothing to do.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
