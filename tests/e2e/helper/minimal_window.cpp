// The benchmark's yardstick: a plain Win32 program that opens one empty window of the main
// window's size and reports its first paint as the kit does ("FirstPaint <counter> <peak working set>").
// Built a second time with BENCH_TEXT, it also draws one line of Chinese text in the program's
// face: what opening a Chinese font costs by itself.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "kit/working_set.h"
#ifdef BENCH_TEXT
#include "kit/draw.h"
#endif

namespace {
bool g_painted = false;

void Report() {
  const char* path = std::getenv("TOLVRIK_TRACE_FILE");
  if (!path) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  if (FILE* f = std::fopen(path, "ab")) {
    std::fprintf(f, "FirstPaint %lld %llu\r\n", static_cast<long long>(now.QuadPart), kit::PeakWorkingSetBytes());
    std::fclose(f);
  }
}

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
#ifdef BENCH_TEXT
      RECT line = {74, 16, 768, 58};
      kit::DrawTextIn(dc, "Tolvrik一键重装系统", line, 0, kit::UiFont(24, true), DT_SINGLELINE | DT_VCENTER);
#endif
      EndPaint(h, &ps);
      if (!g_painted) {
        g_painted = true;
        SetTimer(h, 1, USER_TIMER_MINIMUM, nullptr);
      }
      return 0;
    }
    case WM_TIMER:
      KillTimer(h, 1);
      Report();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(h, m, w, l);
}
}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = Proc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "MinimalWindow";
  RegisterClassA(&wc);
  int w = 888, h = 682;
  HWND win = CreateWindowExA(WS_EX_APPWINDOW, wc.lpszClassName, "Minimal", WS_POPUP | WS_SYSMENU,
                             (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h,
                             nullptr, nullptr, inst, nullptr);
  ShowWindow(win, SW_SHOW);
  UpdateWindow(win);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
