/*
 * Starts the program under test as a child process with an extended environment, waits for it or
 * kills it, and finds and drives its windows from outside. Start refuses to launch the program's
 * own executable unless its site is a loopback address and its echo setting is an integer.
 * Top-level windows are found by enumerating windows owned by the child's process id and matching
 * the caption. Controls are found by enumerating children and matching their kit control names.
 * The waiting helpers poll while pumping this thread's messages, and window lookups rely on pi_
 * having been filled by a successful Start.
 */
#include "support/app_driver.h"

#include <cstdio>

#include "kit/control_name.h"
#include "support/test_time.h"

namespace e2e {

// Checks pred every 20 ms and pumps this thread's messages between checks. After the time-out pred
// is tried once more, so a condition met during the last sleep still counts.
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
  timeoutMs = testing_paths::TestTimeoutMs(timeoutMs);
  DWORD start = GetTickCount();
  for (;;) {
    if (pred()) return true;
    // The unsigned tick difference stays correct across a GetTickCount wrap before it is cast to
    // int.
    if (static_cast<int>(GetTickCount() - start) >= timeoutMs) return pred();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(20);
  }
}

// A child still running when the driver goes is killed, so a failed test leaves no process behind.
AppDriver::~AppDriver() {
  if (pi_.hProcess) {
    if (Running()) Kill();
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
  }
}

EnvList OfflineEnv() { return {{"TOLVRIK_SITE", "http://127.0.0.1:9"}, {"TOLVRIK_ECHO_MS", "-1"}}; }

namespace {
// The value the started process sees: ours unless `env` overrides it.
std::string Effective(const EnvList& env, const char* name) {
  // Names are compared without case, as Windows does, and a value in env wins over the inherited
  // one.
  for (auto& kv : env)
    if (_stricmp(kv.first.c_str(), name) == 0) return kv.second;
  char buf[1024] = {};
  DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
  // Returns empty when the variable is unset, or when the value does not fit in 1024 bytes,
  // because n is then the size needed.
  return n && n < sizeof buf ? std::string(buf, n) : std::string();
}

bool IsLoopbackSite(const std::string& site) {
  for (const char* host : {"http://127.0.0.1", "http://localhost"}) {
    size_t n = strlen(host);
    if (_strnicmp(site.c_str(), host, n) == 0 && (site.size() == n || site[n] == ':' || site[n] == '/')) return true;
  }
  return false;
}

bool IsInteger(const std::string& s) {
  // An optional leading minus is allowed. "" and "-" alone are rejected.
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}
}  // namespace

std::string WhyNotLocal(const std::string& exe, const EnvList& env) {
  // With no separator, find_last_of gives npos; npos + 1 wraps to 0, so the whole path is taken as
  // the name.
  std::string name = exe.substr(exe.find_last_of("\\/") + 1);
  // Any other executable is started without these checks.
  if (_stricmp(name.c_str(), "Tolvrik.exe") != 0) return "";
  std::string site = Effective(env, "TOLVRIK_SITE");
  if (!IsLoopbackSite(site)) return "TOLVRIK_SITE is not a site on this machine: \"" + site + "\"";
  std::string echo = Effective(env, "TOLVRIK_ECHO_MS");
  if (!IsInteger(echo)) return "TOLVRIK_ECHO_MS is not set to a number, so the network check would ping";
  return "";
}

bool AppDriver::Start(const std::string& exe, const EnvList& env, const std::string& args) {
  std::string why = WhyNotLocal(exe, env);
  if (!why.empty()) {
    std::fprintf(stderr, "refusing to start %s: %s\n", exe.c_str(), why.c_str());
    return false;
  }
  // Our environment plus the extra variables, as one double-NUL-terminated block.
  std::string block;
  char* cur = GetEnvironmentStringsA();
  // The block is a run of NUL-terminated entries that ends with an empty one, and the loop stops
  // there.
  for (const char* p = cur; *p; p += strlen(p) + 1) {
    std::string entry = p;
    bool overridden = false;
    for (auto& kv : env)
      if (_strnicmp(entry.c_str(), (kv.first + "=").c_str(), kv.first.size() + 1) == 0) overridden = true;
    if (!overridden) block += entry + '\0';
  }
  FreeEnvironmentStringsA(cur);
  for (auto& kv : env) block += kv.first + "=" + kv.second + '\0';
  // The explicit NUL adds the empty final entry that ends the block.
  block += '\0';

  std::string cmd = "\"" + exe + "\"";
  if (!args.empty()) cmd += " " + args;
  // The child runs in the executable's folder. Only '\\' is searched here.
  std::string dir = exe.substr(0, exe.find_last_of('\\'));
  STARTUPINFOA si = {sizeof si};
  // CreateProcessA may write into the command line, so cmd.data() passes a writable buffer. The
  // block is ANSI because CREATE_UNICODE_ENVIRONMENT is not set.
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, block.data(), dir.c_str(), &si, &pi_))
    return false;
  return true;
}

bool AppDriver::Running() const {
  // A zero-length wait that times out means the process has not exited.
  return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

bool AppDriver::WaitExit(int timeoutMs, DWORD* code) {
  if (!pi_.hProcess) return false;
  // Returns false on a time-out as well as on a wait failure.
  if (WaitForSingleObject(pi_.hProcess, testing_paths::TestTimeoutMs(timeoutMs)) != WAIT_OBJECT_0) return false;
  if (code) GetExitCodeProcess(pi_.hProcess, code);
  return true;
}

void AppDriver::Kill() {
  if (pi_.hProcess) {
    // Exit code 99. The wait that follows lets Running report false once the call returns.
    TerminateProcess(pi_.hProcess, 99);
    WaitForSingleObject(pi_.hProcess, testing_paths::TestTimeoutMs(5000));
  }
}

namespace {
struct FindTop {
  DWORD pid;
  const std::string* caption;
  HWND found;
};

BOOL CALLBACK FindTopProc(HWND h, LPARAM l) {
  auto* f = reinterpret_cast<FindTop*>(l);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid == f->pid && WindowText(h) == *f->caption) {
    f->found = h;
    // Returning FALSE stops the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

struct FindChild {
  const std::string* name;
  HWND found;
  std::vector<std::string>* all;
};

BOOL CALLBACK FindChildProc(HWND h, LPARAM l) {
  auto* f = reinterpret_cast<FindChild*>(l);
  std::string n = kit::GetControlName(h);
  // With all set, every named control is collected. With name null, nothing matches, so the whole
  // tree is walked.
  if (f->all && !n.empty()) f->all->push_back(n);
  if (f->name && n == *f->name) {
    f->found = h;
    return FALSE;
  }
  return TRUE;
}
}  // namespace

HWND AppDriver::FindWindowByCaption(const std::string& caption) const {
  FindTop f{pi_.dwProcessId, &caption, nullptr};
  EnumWindows(FindTopProc, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

HWND AppDriver::WaitForWindow(const std::string& caption, int timeoutMs) const {
  HWND h = nullptr;
  // The handle from the last lookup is returned, which is null on a time-out.
  WaitUntil([&] { return (h = FindWindowByCaption(caption)) != nullptr; }, timeoutMs);
  return h;
}

bool AppDriver::WaitForText(HWND top, const std::string& name, const std::string& text, int timeoutMs) const {
  return WaitUntil([&] { return ControlText(top, name) == text; }, timeoutMs);
}

HWND FindControl(HWND top, const std::string& name) {
  FindChild f{&name, nullptr, nullptr};
  EnumChildWindows(top, FindChildProc, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

std::vector<std::string> ControlNames(HWND top) {
  std::vector<std::string> all;
  FindChild f{nullptr, nullptr, &all};
  EnumChildWindows(top, FindChildProc, reinterpret_cast<LPARAM>(&f));
  return all;
}

std::string WindowText(HWND hwnd) {
  // WM_GETTEXT with a time-out, so a busy program cannot hang the driver.
  DWORD_PTR len = 0;
  // If the length query fails or times out, GetWindowTextA is used instead; for another process's
  // window it does not wait on that window's thread.
  if (!SendMessageTimeoutA(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &len)) {
    char buf[1024] = {};
    int n = GetWindowTextA(hwnd, buf, sizeof buf);
    return std::string(buf, n > 0 ? n : 0);
  }
  // One extra byte for the terminating NUL. strlen trims the result if the text got shorter
  // between the two messages.
  std::string out(len + 1, '\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutA(hwnd, WM_GETTEXT, out.size(), reinterpret_cast<LPARAM>(out.data()), SMTO_ABORTIFHUNG, 2000,
                      &got);
  out.resize(strlen(out.c_str()));
  return out;
}

std::string ControlText(HWND top, const std::string& name) {
  HWND h = FindControl(top, name);
  return h ? WindowText(h) : std::string("<no control " + name + ">");
}

void Click(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  // Clicks the middle of the client area.
  LPARAM pos = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
  // Posted so the driver never blocks on the target. The move comes before the press, as with a
  // real mouse.
  PostMessageA(hwnd, WM_MOUSEMOVE, 0, pos);
  PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, pos);
  PostMessageA(hwnd, WM_LBUTTONUP, 0, pos);
}

void PressKey(HWND hwnd, UINT vk) {
  PostMessageA(hwnd, WM_KEYDOWN, vk, 1);
  // Repeat count 1. 0xC0000001 also sets the previous-state and transition bits that a key-up
  // carries.
  PostMessageA(hwnd, WM_KEYUP, vk, 0xC0000001);
}

bool SaveScreenshot(const std::string& bmpPath) {
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  // A positive height makes the DIB bottom-up, the row order a BMP file stores.
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  // Rows are padded to 4 bytes. For example, width 1366 gives 4098 bytes, rounded up to 4100.
  DWORD stride = ((w * 3) + 3) & ~3u;
  DWORD imageSize = stride * h;
  BITMAPFILEHEADER fh = {};
  fh.bfType = 0x4D42;
  // A 24-bit bitmap has no palette, so the pixels follow the two headers directly.
  fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
  fh.bfSize = fh.bfOffBits + imageSize;
  bool ok = false;
  HANDLE f = CreateFileA(bmpPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    DWORD n;
    ok = WriteFile(f, &fh, sizeof fh, &n, nullptr) && WriteFile(f, &bi.bmiHeader, sizeof bi.bmiHeader, &n, nullptr) &&
         WriteFile(f, bits, imageSize, &n, nullptr);
    CloseHandle(f);
  }
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace e2e
