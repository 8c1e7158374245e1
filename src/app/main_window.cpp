#include "app/main_window.h"

namespace {
HWND g_main = nullptr;
const char kCaption[] = "Tolvrik一键重装系统";
const int kWidth = 888, kHeight = 682;

LRESULT CALLBACK MainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_DESTROY:
      g_main = nullptr;
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(h, m, w, l);
}
}  // namespace

HWND MainWindowHandle() { return g_main; }

bool CreateMainWindow() {
  WNDCLASSEXA wc = {sizeof wc};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "TolvrikMainWindow";
  RegisterClassExA(&wc);
  int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  g_main = CreateWindowExA(WS_EX_APPWINDOW, wc.lpszClassName, kCaption,
                           WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, x, y, kWidth,
                           kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  if (!g_main) return false;
  ShowWindow(g_main, SW_SHOW);
  UpdateWindow(g_main);
  return true;
}
