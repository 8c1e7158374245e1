// Work that may block for long (a name lookup, an echo, a site request), run on a thread of
// its own so that the caller can stop waiting for it: at a time-out, or at once when the
// program begins to end.
#pragma once
#include <windows.h>

#include <functional>

// Runs `work` on a new thread and waits at most `timeoutMs` (INFINITE: no limit) for it,
// dispatching the calling thread's window messages meanwhile when `pump`. True when the
// work finished in time; false at the time-out, when the program is ending, or when no
// thread could start. Work that is given up runs on to its end by itself, so it must own
// everything it touches (captured by value or through shared pointers), never a global.
bool RunBounded(std::function<void()> work, DWORD timeoutMs, bool pump);
