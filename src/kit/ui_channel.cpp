/*
 * Runs closures on the thread recorded by SetUiThread. A closure posted from another thread
 * travels as a heap-allocated std::function in lParam of kUiMessage, with wParam 1, to a
 * message-only window. ChannelProc runs it and frees it. Before SetUiThread every thread counts as
 * the UI thread.
 */
#include "kit/ui_channel.h"

namespace kit {
namespace {
DWORD g_uiThread = 0;
HWND g_channel = nullptr;

LRESULT CALLBACK ChannelProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // wParam 0 is left to DefWindowProcA here, because control updates are posted to the controls'
  // own windows.
  if (m == kUiMessage && w == 1) {
    auto* fn = reinterpret_cast<std::function<void()>*>(l);
    (*fn)();
    delete fn;
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}
}  // namespace

void SetUiThread() {
  // Only the first call counts; later calls, even from other threads, change nothing.
  if (g_uiThread) return;
  g_uiThread = GetCurrentThreadId();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ChannelProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TolvrikUiChannel";
  RegisterClassA(&wc);
  // HWND_MESSAGE makes a window that is never shown and receives no broadcasts, only posted
  // messages.
  g_channel = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

// With no UI thread set yet, every caller runs closures directly.
bool IsUiThread() { return g_uiThread == 0 || GetCurrentThreadId() == g_uiThread; }

void RunOnUi(std::function<void()> fn) {
  if (IsUiThread()) {
    fn();
    return;
  }
  auto* heap = new std::function<void()>(std::move(fn));
  // Ownership of the copy passes to the message; a post that fails frees it here and the closure
  // never runs.
  if (!PostMessageA(g_channel, kUiMessage, 1, reinterpret_cast<LPARAM>(heap))) delete heap;
}

}  // namespace kit
