/*
 * Shows a Windows message box, or hands the question to a hook installed by tests; the hook is
 * copied under a mutex so another thread can replace it while a box is being asked.
 */
#include "kit/message_box.h"

#include <windows.h>

#include <mutex>
#include <string>

#include "kit/test_hooks.h"

namespace kit {
namespace {
std::mutex g_hookMu;
MsgBoxHook g_hook;
}  // namespace

void SetMsgBoxHook(MsgBoxHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMu);
  g_hook = std::move(hook);
}

bool MsgBox(std::string_view text, std::string_view caption, MsgButtons buttons) {
  std::string t(text), c(caption);
  TraceLine("MsgBox " + c + "|" + t);
  MsgBoxHook hook;
  {
    std::lock_guard<std::mutex> lock(g_hookMu);
    hook = g_hook;
  }
  // The hook's answer replaces the user's choice.
  if (hook) return hook(text, caption, buttons);
  UINT type = MB_TASKMODAL | MB_SETFOREGROUND | (buttons == MsgButtons::OkCancel ? MB_OKCANCEL : MB_OK);
  return MessageBoxA(nullptr, t.c_str(), c.c_str(), type) == IDOK;
}

}  // namespace kit
