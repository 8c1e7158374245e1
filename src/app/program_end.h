// The program's end as its worker threads see it. The end is raised once, when the main
// window goes or the exit sequence starts; workers that use the globals are counted, so the
// exit can stop them before the globals are freed.
#pragma once
#include <windows.h>

// True once the program has begun to end.
bool ProgramEnding();
// A manual-reset event, signalled once the program has begun to end: every long wait of a
// worker includes it, so the worker reaches its next safe point at once.
HANDLE ProgramEndingEvent();
// Raises the end; later calls do nothing.
void BeginProgramEnd();

// A worker that may touch a global is counted from before its thread starts, so that the
// exit cannot miss it: the starting thread calls BeginGlobalsUse before CreateThread, and
// the worker holds a GlobalsUse for its whole run (or the starter calls EndGlobalsUse when
// no thread could start).
void BeginGlobalsUse();
void EndGlobalsUse();
class GlobalsUse {
 public:
  GlobalsUse() = default;
  ~GlobalsUse() { EndGlobalsUse(); }
  GlobalsUse(const GlobalsUse&) = delete;
  GlobalsUse& operator=(const GlobalsUse&) = delete;
};

// Longest wait of the exit for the counted workers to let go of the globals.
inline constexpr DWORD kWorkerExitWaitMs = 1000;

// True while a counted worker still runs.
bool GlobalsInUse();

// The exit step that runs before FreeGlobals: raises the end and waits up to
// kWorkerExitWaitMs for the counted workers. Registered once, at start-up.
void RegisterWorkerExitStop();
