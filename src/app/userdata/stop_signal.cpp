/*
 * Counts the running copy workers and, at program exit, raises a process-wide stop flag and then
 * waits up to five seconds, polling every 10 ms, for that count to reach zero.
 */
#include "app/userdata/stop_signal.h"

#include "kit/framework.h"

namespace {
volatile LONG g_stopping = 0;
volatile LONG g_activeWorkers = 0;
const DWORD kExitWaitMs = 5000;

// Runs before the globals are freed: a worker still copying would otherwise walk freed lists.
void StopCopyWorkersForExit() {
  InterlockedExchange(&g_stopping, 1);
  DWORD start = GetTickCount();
  while (InterlockedCompareExchange(&g_activeWorkers, 0, 0) > 0 && GetTickCount() - start < kExitWaitMs) Sleep(10);
}
}  // namespace

// A compare-exchange with equal values acts as an atomic read; once set, the flag is never
// cleared.
bool CopyWorkersStopping() { return InterlockedCompareExchange(&g_stopping, 0, 0) != 0; }

CopyWorkerScope::CopyWorkerScope() { InterlockedIncrement(&g_activeWorkers); }
CopyWorkerScope::~CopyWorkerScope() { InterlockedDecrement(&g_activeWorkers); }

void RegisterCopyWorkerExitStop() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  kit::RegisterExitCleanup(StopCopyWorkersForExit);
}
