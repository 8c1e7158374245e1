// The tray menu's "退出程序" in a process of its own, since it ends the process:
//   exit_child <XL_StopTask result> <task handle> [<ms>]
// The download library is the recording stand-in; with TOLVRIK_TRACE_FILE its calls and
// the program's own trace lines land in that file. With <ms>, the exit comes while start-up's
// extraction of the carried files is held for that long before it writes anything.
#include <windows.h>

#include <cstdlib>

#include "app/carried_components.h"
#include "app/globals.h"
#include "app/handlers.h"
#include "kit/framework.h"
#include "kit/test_hooks.h"
#include "recording_library.h"

namespace {
DWORD g_holdMs = 0;
void HoldExtraction() {
  Sleep(g_holdMs);
  kit::TraceLine("ExtractionReleased");
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  InitGlobals();
  kit::RegisterExitCleanup(FreeGlobals);
  recording::Install(std::atoi(argv[1]));
  DownloadTaskHandle = std::atoi(argv[2]);
  if (argc == 4) {
    g_holdMs = static_cast<DWORD>(std::atoi(argv[3]));
    SetCarriedExtractionHookForTests(HoldExtraction);
    StartCarriedComponentsExtraction();
  }
  OnTrayMenuExit();
  return 3;  // not reached: the exit ends the process
}
