// The tray menu's "退出程序" in a process of its own, since it ends the process:
//   exit_child <XL_StopTask result> <task handle>
// The download library is the recording stand-in; with TOLVRIK_TRACE_FILE its calls and
// the program's own trace lines land in that file.
#include <cstdlib>

#include "app/globals.h"
#include "app/handlers.h"
#include "kit/framework.h"
#include "recording_library.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  InitGlobals();
  kit::RegisterExitCleanup(FreeGlobals);
  recording::Install(std::atoi(argv[1]));
  DownloadTaskHandle = std::atoi(argv[2]);
  OnTrayMenuExit();
  return 3;  // not reached: the exit ends the process
}
