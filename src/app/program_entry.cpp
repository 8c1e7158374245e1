#include "app/program_entry.h"

#include <objbase.h>
#include <windows.h>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_end.h"
#include "kit/framework.h"
#include "kit/window.h"

namespace {
void StartupHookA() {}
void StartupHookB() {}
}  // namespace

int ProgramEntry() {
  // COM for the shell's objects; the OLE layer above it (clipboard, drag and drop) is not
  // used and would cost start-up time and memory.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  SetCurrentDirectoryA(kit::ProgramFolder().c_str());
  InitGlobals();
  kit::RegisterExitCleanup(FreeGlobals);
  // Runs before FreeGlobals (clean-ups run last first): workers let go of the globals first.
  RegisterWorkerExitStop();
  StartupHookA();
  StartupHookB();
  if (!CreateMainWindow()) return 0;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (kit::PreTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
