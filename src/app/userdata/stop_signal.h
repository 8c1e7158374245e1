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

// True when a signal is given and has been raised.
inline bool StopRequested(const StopSignal* stop) { return stop && stop->Requested(); }
