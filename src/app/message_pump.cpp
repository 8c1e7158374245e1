/*
 * Waits for a timed span on a waitable timer while still dispatching this thread's window
 * messages.
 */
#include "app/message_pump.h"

#include <windows.h>

#include "kit/framework.h"

void PumpPendingMessages() { kit::DispatchPendingMessages(); }

bool DelayWithMessagePump(int count, int unit) {
  double msPerCount;
  switch (unit) {
    case 0: msPerCount = 1; break;
    case 1: msPerCount = 1000; break;
    case 2: msPerCount = 60000; break;
    case 3: msPerCount = 3600000; break;
    default: msPerCount = unit; break;
  }
  LARGE_INTEGER due;
  // A negative due time is relative, in 100-ns units: count 2 with unit 1 gives 2 × 1000 × -10000
  // = -20,000,000.
  due.QuadPart = static_cast<LONGLONG>(count * msPerCount * -10000.0);

  HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
  // When no timer can be made or set, returns at once without waiting.
  if (!timer) return true;
  if (!SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    CloseHandle(timer);
    return true;
  }
  for (;;) {
    DWORD r = MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, 0xFF);
    if (r == WAIT_OBJECT_0) break;
    if (r == WAIT_FAILED) break;
    PumpPendingMessages();
  }
  CloseHandle(timer);
  return true;
}
