// A request to stop a copy run, set by one thread and looked at by the worker at safe points.
#pragma once
#include <windows.h>

class StopSignal {
 public:
  void Request() { InterlockedExchange(&flag_, 1); }
  void Reset() { InterlockedExchange(&flag_, 0); }
  bool Requested() const { return InterlockedCompareExchange(&flag_, 0, 0) != 0; }

 private:
  mutable volatile LONG flag_ = 0;
};

// True when a signal is given and has been raised.
inline bool StopRequested(const StopSignal* stop) { return stop && stop->Requested(); }
