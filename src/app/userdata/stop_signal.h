// A request to stop a copy run, set by one thread and looked at by the worker at safe points.
// A run ends either stopped or finished, never both: whichever of Request and Finish comes
// first decides, so a worker that has finished shows its ending and one that was stopped
// shows nothing more. A finished run's ending (final text, message box) is in turn either
// shown by the worker (ClaimEnding) or withdrawn because its window went first (Withdraw).
#pragma once
#include <windows.h>

#include "app/program_end.h"

class StopSignal {
 public:
  // Stops the run unless it has finished already; false when it had.
  bool Request() {
    LONG was = InterlockedCompareExchange(&state_, kStopped, kRunning);
    return was == kRunning || was == kStopped;
  }
  // Marks the run finished unless a stop came first; false when it was stopped.
  bool Finish() { return InterlockedCompareExchange(&state_, kFinished, kRunning) != kStopped; }
  // The worker of a finished run is about to show its ending; false when it was withdrawn.
  bool ClaimEnding() { return InterlockedCompareExchange(&state_, kEnding, kFinished) == kFinished; }
  // The window of a finished run goes before its ending was shown; false when the worker
  // has claimed the ending already.
  bool Withdraw() { return InterlockedCompareExchange(&state_, kWithdrawn, kFinished) == kFinished; }
  // A new run starts.
  void Reset() { InterlockedExchange(&state_, kRunning); }
  bool Requested() const { return InterlockedCompareExchange(&state_, kRunning, kRunning) == kStopped; }

 private:
  enum : LONG { kRunning = 0, kStopped = 1, kFinished = 2, kEnding = 3, kWithdrawn = 4 };
  mutable volatile LONG state_ = kRunning;
};

// True when a signal is given and has been raised, or when the program is ending.
inline bool StopRequested(const StopSignal* stop) { return (stop && stop->Requested()) || ProgramEnding(); }
