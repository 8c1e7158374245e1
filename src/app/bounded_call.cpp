#include "app/bounded_call.h"

#include "app/message_pump.h"
#include "app/program_end.h"

namespace {

// Shared by the caller and the thread; the last one to let go frees it, so a caller that
// stops waiting never frees what the thread still uses.
struct BoundedWork {
  std::function<void()> work;
  volatile LONG refs = 2;
  void Release() {
    if (InterlockedDecrement(&refs) == 0) delete this;
  }
};

DWORD WINAPI BoundedWorkEntry(LPVOID param) {
  auto* w = static_cast<BoundedWork*>(param);
  w->work();
  w->Release();
  return 0;
}

}  // namespace

bool RunBounded(std::function<void()> work, DWORD timeoutMs, bool pump) {
  if (ProgramEnding()) return false;
  auto* w = new BoundedWork{std::move(work)};
  HANDLE thread = CreateThread(nullptr, 0, BoundedWorkEntry, w, 0, nullptr);
  if (!thread) {
    delete w;
    return false;
  }
  HANDLE waits[2] = {thread, ProgramEndingEvent()};
  const DWORD count = waits[1] ? 2 : 1;
  const DWORD start = GetTickCount();
  bool done = false;
  for (;;) {
    DWORD left = INFINITE;
    if (timeoutMs != INFINITE) {
      DWORD spent = GetTickCount() - start;
      left = spent >= timeoutMs ? 0 : timeoutMs - spent;
    }
    DWORD r = pump ? MsgWaitForMultipleObjects(count, waits, FALSE, left, QS_ALLINPUT)
                   : WaitForMultipleObjects(count, waits, FALSE, left);
    if (r == WAIT_OBJECT_0) {
      done = true;
      break;
    }
    if (pump && r == WAIT_OBJECT_0 + count) {
      PumpPendingMessages();
      continue;
    }
    break;  // the end of the program, the time-out, or a failed wait
  }
  CloseHandle(thread);
  w->Release();
  return done;
}
