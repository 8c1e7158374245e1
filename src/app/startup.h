// Main window start-up: fixed texts, data directory, system information, row icon,
// tray icon, catalog columns, desktop shortcut.
#pragma once
#include <functional>
#include <string>

// The product web site's base address: "http://" and the host, no trailing slash.
// TOLVRIK_SITE replaces it (tests and the demo point it at a local server).
std::string ProductSiteAddress();

void InitMainWindow();

// What ChooseDataDirectory asks of the machine (a seam for tests).
struct DriveProbe {
  // True when a file-system entry of exactly this path exists.
  std::function<bool(const std::string& path)> exists;
  // Free space available to the user in KiB, -1 when the drive cannot be queried.
  std::function<long long(char letter)> freeKiB;
  std::function<void(const std::string& path)> createFolder;
};
DriveProbe MachineDriveProbe();

// The data directory: the first of D..Z holding an entry "X:\marvosk", else the first with
// at least 5 GiB free (the folder and its "\备份资料" are created), else "D:\marvosk".
// The whole scan runs with SEM_FAILCRITICALERRORS, the caller's error mode put back after.
std::string ChooseDataDirectory(const DriveProbe& probe);
std::string ChooseDataDirectory();

// Writes the desktop shortcut named after the product, pointing at the program (the
// calling thread has COM initialised); StartDesktopShortcut does it on a worker thread.
void CreateDesktopShortcut(const std::string& productName);
void StartDesktopShortcut(const std::string& productName);
