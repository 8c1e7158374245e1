// A companion program of the download engine (its error reporter); it has nothing to report.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
