// A request to stop a copy run, set by one thread and looked at by the worker at safe points.
// A run ends either stopped or finished, never both: whichever of Request and Finish comes
// first decides, so a worker that has finished shows its ending and one that was stopped
// shows nothing more.
#pragma once
#include <windows.h>

class StopSignal {
 public:
  // Stops the run unless it has finished already; false when it had.
  bool Request() { return InterlockedCompareExchange(&state_, kStopped, kRunning) != kFinished; }
  // Marks the run finished unless a stop came first; false when it was stopped.
  bool Finish() { return InterlockedCompareExchange(&state_, kFinished, kRunning) != kStopped; }
  // A new run starts.
  void Reset() { InterlockedExchange(&state_, kRunning); }
  bool Requested() const { return InterlockedCompareExchange(&state_, kRunning, kRunning) == kStopped; }

 private:
  enum : LONG { kRunning = 0, kStopped = 1, kFinished = 2 };
  mutable volatile LONG state_ = kRunning;
};

// True once the program has begun to end: every copy worker stops at its next safe point.
bool CopyWorkersStopping();

// True when a signal is given and has been raised, or when the program is ending.
inline bool StopRequested(const StopSignal* stop) { return (stop && stop->Requested()) || CopyWorkersStopping(); }

// Held by a copy worker for its whole run, so the program's end can wait for it. The first
// one registers the exit step that stops the workers before the globals they use are freed.
class CopyWorkerScope {
 public:
  CopyWorkerScope();
  ~CopyWorkerScope();
  CopyWorkerScope(const CopyWorkerScope&) = delete;
  CopyWorkerScope& operator=(const CopyWorkerScope&) = delete;
};

// Called on the UI thread before a copy worker starts.
void RegisterCopyWorkerExitStop();
