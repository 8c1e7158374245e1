/*
 * Keeps the end flag and the count of workers using the globals with interlocked operations. At
 * exit it raises the end, then polls the count every 5 ms for up to kWorkerExitWaitMs.
 */
#include "app/program_end.h"

#include "kit/framework.h"
#include "kit/test_hooks.h"

namespace {
volatile LONG g_ending = 0;
volatile LONG g_users = 0;

HANDLE EndingEvent() {
  // Made before any worker starts (the first call is at start-up), so no race creates two.
  static HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  return event;
}

void StopWorkersForExit() {
  BeginProgramEnd();
  // Unsigned tick subtraction keeps the elapsed time right even when GetTickCount wraps.
  DWORD start = GetTickCount();
  while (GlobalsInUse() && GetTickCount() - start < kWorkerExitWaitMs) Sleep(5);
  DWORD waited = GetTickCount() - start;
  kit::TraceLine(GlobalsInUse() ? "WorkersStillRunning after " + std::to_string(waited) + " ms"
                                : "WorkersStopped in " + std::to_string(waited) + " ms");
}
}  // namespace

// Comparing and exchanging with 0 and 0 reads the flag atomically without changing it.
bool ProgramEnding() { return InterlockedCompareExchange(&g_ending, 0, 0) != 0; }

HANDLE ProgramEndingEvent() { return EndingEvent(); }

void BeginProgramEnd() {
  // The exchange lets only the first caller signal the event.
  if (InterlockedExchange(&g_ending, 1) != 0) return;
  if (EndingEvent()) SetEvent(EndingEvent());
}

void BeginGlobalsUse() { InterlockedIncrement(&g_users); }
void EndGlobalsUse() { InterlockedDecrement(&g_users); }

bool GlobalsInUse() { return InterlockedCompareExchange(&g_users, 0, 0) > 0; }

void RegisterWorkerExitStop() {
  EndingEvent();
  kit::RegisterExitCleanup(StopWorkersForExit);
}
