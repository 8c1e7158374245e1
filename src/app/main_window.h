#pragma once
#include <windows.h>

// Creates and shows the main window; false when it cannot be made.
bool CreateMainWindow();
HWND MainWindowHandle();
