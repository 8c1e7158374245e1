// Small helpers of the end-to-end tests: message boxes, test hooks, files, traces.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/app_driver.h"

namespace e2e_help {

inline constexpr char kCaption[] = "Tolvrik一键重装系统";

intptr_t Value(HWND h);
// Posts a registered test message ("TolvrikSetBusyState", "TolvrikShowPage") to the window.
void PostHook(HWND main, const char* message, int value);
// The texts of a dialog's static controls (a message box's message).
std::string DialogText(HWND box);
// Waits for a top-level window of the program with that caption.
HWND WaitBox(const e2e::AppDriver& app, const std::string& caption, int timeoutMs = 5000);
// Occurrences of `what` in the trace file.
int CountInFile(const std::string& path, const std::string& what);
bool WaitForTrace(const std::string& path, const std::string& what, int count = 1, int timeoutMs = 10000);
// Last write time of a file, 0 when absent.
unsigned long long WriteTime(const std::string& path);
// Files matching a pattern ("C:\\dir\\*.lnk").
int CountFiles(const std::string& pattern);
// The desktop folder of the prefix's user.
std::string DesktopFolder();
// build/screenshots (Windows form), created.
std::string ScreenshotDir();
// The screen's pixels under a rectangle (0x00RRGGBB, rows from the top).
std::vector<uint32_t> ScreenPixels(const RECT& r);
// The same once two grabs in a row agree (the drawing has settled).
std::vector<uint32_t> SettledPixels(const RECT& r);

}  // namespace e2e_help
