#include "kit/framework.h"
#include "kit/text.h"

#include <windows.h>
#include <delayimp.h>

#include <vector>

namespace kit {
namespace {
std::vector<CleanupFn>& Cleanups() {
  static std::vector<CleanupFn> list;
  return list;
}
LONG g_cleanupsRun = 0;
}  // namespace

void RegisterExitCleanup(CleanupFn fn) { Cleanups().push_back(fn); }

void RunExitCleanups() {
  if (InterlockedExchange(&g_cleanupsRun, 1) != 0) return;
  // Last registered runs first, as with atexit: later parts may still use earlier ones' state.
  for (auto it = Cleanups().rbegin(); it != Cleanups().rend(); ++it) (*it)();
}

void ExitProgram(unsigned code) {
  RunExitCleanups();
  ExitProcess(code);
}

void FatalError(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), "错误", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  ExitProgram(1);
}

void DispatchPendingMessages() {
  MSG msg;
  for (;;) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) return;
    if (msg.message == WM_QUIT) return;  // left for the message loop
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

static std::string ModulePath() {
  char buf[MAX_PATH * 2] = {};
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf - 1);
  return std::string(buf, n);
}

std::string ProgramFolder() {
  std::string p = ModulePath();
  int cut = FindTextReverse(p, "\\");
  return cut < 0 ? std::string() : p.substr(0, cut - 1);
}

std::string ProgramFileName() {
  std::string p = ModulePath();
  int cut = FindTextReverse(p, "\\");
  return cut < 0 ? p : p.substr(cut);
}

}  // namespace kit

// System libraries loaded on first call (see CMakeLists.txt): one that cannot be loaded,
// or a function it lacks, is the framework's fatal error rather than an exception.
namespace {
FARPROC WINAPI DelayLoadFailed(unsigned notify, PDelayLoadInfo info) {
  if (notify != dliFailLoadLib && notify != dliFailGetProc) return nullptr;
  std::string name = info->dlp.fImportByName ? info->dlp.szProcName : "#" + std::to_string(info->dlp.dwOrdinal);
  kit::FatalError("找不到函数 " + name + " (" + info->szDll + ")");
}
}  // namespace
PfnDliHook __pfnDliFailureHook2 = DelayLoadFailed;
