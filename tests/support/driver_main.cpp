// Command-line driver for scripts: tolvrik_driver <command> ...
//   list <caption>                  names of the window's controls
//   text <caption> <control>        a control's text
//   click <caption> <control>       a left click at the control's centre
//   enabled <caption> <control>     1 when the control is enabled, else 0
//   screenshot <file.bmp>           the whole screen
//   hold                            stays on the desktop, with one hidden window, until ended
#include <windows.h>

#include <cstdio>
#include <string>

#include "support/app_driver.h"

int main(int argc, char** argv) {
  // Wine closes a desktop that has had no program on it for a second, and a program
  // starting meanwhile gets the dying one: its windows cannot be made. A test session
  // keeps this on the desktop between its programs.
  if (argc == 2 && std::string(argv[1]) == "hold") {
    HWND w = CreateWindowExA(0, "STATIC", "tolvrik_driver hold", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    if (!w) return 1;
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: tolvrik_driver list|text|click|enabled|screenshot|hold ...\n");
    return 2;
  }
  std::string cmd = argv[1];
  if (cmd == "screenshot") return e2e::SaveScreenshot(argv[2]) ? 0 : 1;
  HWND top = FindWindowA(nullptr, argv[2]);
  if (!top) {
    std::fprintf(stderr, "no window with that caption\n");
    return 1;
  }
  if (cmd == "list") {
    for (auto& n : e2e::ControlNames(top)) std::printf("%s\n", n.c_str());
    return 0;
  }
  if (argc < 4) return 2;
  HWND ctl = e2e::FindControl(top, argv[3]);
  if (!ctl) {
    std::fprintf(stderr, "no control with that name\n");
    return 1;
  }
  if (cmd == "text") {
    std::printf("%s\n", e2e::WindowText(ctl).c_str());
    return 0;
  }
  if (cmd == "click") {
    e2e::Click(ctl);
    return 0;
  }
  if (cmd == "enabled") {
    std::printf("%d\n", IsWindowEnabled(ctl) ? 1 : 0);
    return 0;
  }
  return 2;
}
