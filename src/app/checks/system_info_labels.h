// The information labels of the check pages, filled by a worker thread that runs beside the
// check rows. The worker only reads the system; it posts the five texts to the UI thread,
// which writes them into the page's view.
#pragma once
#include <windows.h>

#include "app/checks/check_view.h"

namespace checks {

// Operating system with bitness, language, system drive, its file system, data directory.
SystemInfoTexts ReadSystemInfoTexts();
// On the UI thread: starts the page's information worker and closes its handle at once.
void StartInfoWorker(CheckPage page);

}  // namespace checks

DWORD WINAPI CheckPageInfoThreadEntry(LPVOID);
DWORD WINAPI ToolsPageInfoThreadEntry(LPVOID);
void ShowSystemInfoOnCheckPage();
void ShowSystemInfoOnToolsPage();
