// Starting and stopping worker threads. A thread is never force-ended: stopping one means
// asking it, through a routine of its owner, to return from what it is waiting for.
#pragma once
#include <windows.h>

using ThreadStopRoutine = void (*)(void* context);

// Starts `routine` at once on a new thread with `param`; the thread handle, or 0.
HANDLE StartThread(LPTHREAD_START_ROUTINE routine, UINT_PTR param = 0);
// Ends a thread's work: a thread that has already ended is not affected (1); a running one
// is asked to stop through `stop` (1), or is left to finish when no `stop` is given (0).
int KillThread(HANDLE thread, ThreadStopRoutine stop = nullptr, void* context = nullptr);
