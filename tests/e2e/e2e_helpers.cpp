/*
 * Helpers for end-to-end tests that read a program's windows, trace files and files on disk, and
 * capture screen pixels. Polling helpers hand their checks to e2e::WaitUntil and retry them until
 * they hold or time runs out. SettledPixels uses ScreenPixels and PaintPending together: it waits
 * until two captures in a row match and no visible window over the area still has unpainted parts.
 */
#include "e2e_helpers.h"

#include <shlobj.h>

#include <algorithm>

#include "support/test_paths.h"
#include "support/test_time.h"
#include "kit/image.h"

namespace e2e_help {

// The window property is stored as a handle, so the number comes back by reinterpreting that
// pointer; a missing property reads as 0.
intptr_t Value(HWND h) { return reinterpret_cast<intptr_t>(GetPropA(h, "TolvrikValue")); }

void PostHook(HWND main, const char* message, int value) {
  // The value travels in WPARAM, and LPARAM is always 0.
  PostMessageA(main, RegisterWindowMessageA(message), static_cast<WPARAM>(value), 0);
}

namespace {
BOOL CALLBACK CollectStatic(HWND h, LPARAM l) {
  char cls[32] = {};
  GetClassNameA(h, cls, sizeof cls);
  // The class comparison ignores case, and static controls with no text add nothing.
  if (lstrcmpiA(cls, "Static") == 0) {
    std::string t = e2e::WindowText(h);
    if (!t.empty()) *reinterpret_cast<std::string*>(l) += t;
  }
  return TRUE;
}
}  // namespace

std::string DialogText(HWND box) {
  std::string text;
  // EnumChildWindows visits nested children too, so their texts are joined in enumeration order
  // with no separator.
  EnumChildWindows(box, CollectStatic, reinterpret_cast<LPARAM>(&text));
  return text;
}

HWND WaitBox(const e2e::AppDriver& app, const std::string& caption, int timeoutMs) {
  HWND box = nullptr;
  // The handle is reassigned on every attempt, so on timeout the last one found comes back, which
  // may be null or a hidden window.
  e2e::WaitUntil([&] { return (box = app.FindWindowByCaption(caption)) != nullptr && IsWindowVisible(box); },
                 timeoutMs);
  return box;
}

int CountInFile(const std::string& path, const std::string& what) {
  std::string text = testing_paths::ReadFileBytes(path);
  int n = 0;
  // The search resumes after each match, so matches never overlap: "aa" occurs twice in "aaaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

bool WaitForTrace(const std::string& path, const std::string& what, int count, int timeoutMs) {
  return e2e::WaitUntil([&] { return CountInFile(path, what) >= count; }, timeoutMs);
}

unsigned long long WriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return 0;
  // Joins the two FILETIME halves into one 100-ns count, so later writes give larger numbers.
  return (static_cast<unsigned long long>(d.ftLastWriteTime.dwHighDateTime) << 32) | d.ftLastWriteTime.dwLowDateTime;
}

int CountFiles(const std::string& pattern) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  // FindFirstFileA already returned the first match, so it is counted before FindNextFileA is
  // asked for more.
  do ++n;
  while (FindNextFileA(h, &fd));
  FindClose(h);
  return n;
}

std::string DesktopFolder() {
  char buf[MAX_PATH] = {};
  SHGetSpecialFolderPathA(nullptr, buf, CSIDL_DESKTOPDIRECTORY, FALSE);
  return buf;
}

std::string ScreenshotDir() {
  std::string dir = testing_paths::BinDir() + "\\..\\..\\screenshots";
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

std::vector<uint32_t> ScreenPixels(const RECT& r) {
  int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFO bi = kit::TopDown32(w, h);
  GetDIBits(mem, bmp, 0, h, px.data(), &bi, DIB_RGB_COLORS);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  // Clears the top byte, which GetDIBits may leave unset, so that equal colours compare equal.
  for (uint32_t& p : px) p &= 0xFFFFFF;
  return px;
}

namespace {
struct PaintCheck {
  RECT area;
  bool pending;
};
BOOL CALLBACK ChildPaintPending(HWND h, LPARAM l) {
  auto* c = reinterpret_cast<PaintCheck*>(l);
  if (IsWindowVisible(h) && GetUpdateRect(h, nullptr, FALSE)) c->pending = true;
  // Returning FALSE stops the enumeration at the first child that still has to paint.
  return !c->pending;
}
BOOL CALLBACK TopPaintPending(HWND h, LPARAM l) {
  auto* c = reinterpret_cast<PaintCheck*>(l);
  RECT w, both;
  // Windows that are hidden or do not overlap the area are skipped without checking their
  // children.
  if (!IsWindowVisible(h) || !GetWindowRect(h, &w) || !IntersectRect(&both, &w, &c->area)) return TRUE;
  if (GetUpdateRect(h, nullptr, FALSE)) c->pending = true;
  if (!c->pending) EnumChildWindows(h, ChildPaintPending, l);
  return !c->pending;
}
// Whether a window over `r` has yet to paint part of itself.
bool PaintPending(const RECT& r) {
  PaintCheck c{r, false};
  EnumWindows(TopPaintPending, reinterpret_cast<LPARAM>(&c));
  return c.pending;
}
}  // namespace

std::vector<uint32_t> SettledPixels(const RECT& r) {
  // Two alike captures a while apart, with nothing left to paint: a busy machine can hold the
  // program's painting longer than one interval.
  const DWORD interval = static_cast<DWORD>(100 * std::min(testing_paths::TimeScale(), 5.0));
  std::vector<uint32_t> last, now;
  e2e::WaitUntil(
      [&] {
        // The first round compares a capture against an empty vector, so at least two captures are
        // taken; for example, a time scale of 2 gives 200 ms between them, and scales of 5 or more
        // give 500 ms.
        last = std::move(now);
        Sleep(interval);
        now = ScreenPixels(r);
        return now == last && !PaintPending(r);
      },
      5000);
  // After 5000 ms the latest capture is returned even if it never settled.
  return now;
}

}  // namespace e2e_help
