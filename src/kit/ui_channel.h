// The one channel from worker threads to the UI thread: a posted kUiMessage.
// Setters of controls post it to the control's own window; RunOnUi posts a closure.
// Nothing here ever waits for the UI thread.
#pragma once
#include <windows.h>

#include <functional>

namespace kit {

// wParam 0: a control's model changed (sent to the control); wParam 1: a closure (lParam).
inline constexpr UINT kUiMessage = WM_APP + 0x40;

// Marks the calling thread as the UI thread (done by the first window created).
void SetUiThread();
bool IsUiThread();

// Runs fn on the UI thread: at once when called there, otherwise posted (never waits).
void RunOnUi(std::function<void()> fn);

}  // namespace kit
