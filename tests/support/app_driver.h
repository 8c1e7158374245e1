// Drives the real program from a second Win32 process: starts it, finds its windows by
// caption and its controls by their description names, reads texts, clicks, takes screenshots.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

using EnvList = std::vector<std::pair<std::string, std::string>>;

// Polls `pred` every 20 ms until it is true or `timeoutMs` passes (stretched by
// TOLVRIK_TIME_SCALE, see test_time.h); pumps this thread's messages.
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs);

class AppDriver {
 public:
  AppDriver() = default;
  ~AppDriver();
  AppDriver(const AppDriver&) = delete;
  AppDriver& operator=(const AppDriver&) = delete;

  // Starts `exe` (Windows path) with extra environment variables added to ours. The
  // program itself (Tolvrik.exe) is started only when its web site is on this machine
  // (TOLVRIK_SITE http://127.0.0.1 or http://localhost) and its network check sends no
  // ping (TOLVRIK_ECHO_MS set to a number); otherwise Start refuses and says why on stderr.
  bool Start(const std::string& exe, const EnvList& env = {}, const std::string& args = "");
  DWORD Pid() const { return pi_.dwProcessId; }
  bool Running() const;
  // Waits for the process to end (the bound stretched as WaitUntil's); true when it did, with its exit code.
  bool WaitExit(int timeoutMs, DWORD* code = nullptr);
  void Kill();

  // A visible or hidden top-level window of the program with this exact caption.
  HWND FindWindowByCaption(const std::string& caption) const;
  HWND WaitForWindow(const std::string& caption, int timeoutMs = 15000) const;

  // Wait until the named control under `top` reports `text`; true when it did.
  bool WaitForText(HWND top, const std::string& name, const std::string& text, int timeoutMs = 10000) const;

 private:
  PROCESS_INFORMATION pi_ = {};
};

// A site on this machine that refuses every connection and a network check that answers
// "offline": for starts that never need the catalog site.
EnvList OfflineEnv();

// Why the program must not be started with this environment; empty when it may.
std::string WhyNotLocal(const std::string& exe, const EnvList& env);

// The descendant of `top` whose description name is `name`; null when none.
HWND FindControl(HWND top, const std::string& name);
// Names of every named descendant, for diagnostics.
std::vector<std::string> ControlNames(HWND top);
std::string WindowText(HWND hwnd);
std::string ControlText(HWND top, const std::string& name);
// Posts a left click at the centre of the window (works across processes).
void Click(HWND hwnd);
// Posts a key press (down and up) to the window.
void PressKey(HWND hwnd, UINT vk);
// Saves the whole screen as a 24-bit BMP file.
bool SaveScreenshot(const std::string& bmpPath);

}  // namespace e2e
