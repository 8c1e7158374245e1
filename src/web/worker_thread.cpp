/*
 * Threads start at once with an integer parameter; stopping never force-ends one.
 */
#include "web/worker_thread.h"

HANDLE StartThread(LPTHREAD_START_ROUTINE routine, UINT_PTR param) {
  DWORD id = 0;  // not kept; XP wants somewhere to put it
  return CreateThread(nullptr, 0, routine, reinterpret_cast<LPVOID>(param), 0, &id);
}

int KillThread(HANDLE thread, ThreadStopRoutine stop, void* context) {
  if (!thread) return 0;
  // A zero-time wait tells whether the thread has already ended.
  if (WaitForSingleObject(thread, 0) == WAIT_OBJECT_0) return 1;
  if (!stop) return 0;
  stop(context);
  return 1;
}
