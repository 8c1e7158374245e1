// The main window: built from its description, handlers bound by control name.
#pragma once
#include <windows.h>

#include "kit/tray_icon.h"
#include "kit/window.h"

// Creates the main window, runs its creation handler and shows it; false when it cannot be made.
bool CreateMainWindow();
HWND MainWindowHandle();
// The main window's controls (any thread, once CreateMainWindow has run).
kit::Window& MainUi();
// The main window's tray icon (UI thread).
kit::TrayIcon& MainTray();
