// Framework services the program relies on: exit clean-up, fatal errors, program folder.
#pragma once
#include <string>

namespace kit {

using CleanupFn = void (*)();

// Registers a routine that runs once when the program ends, whichever way it ends.
// Routines run in the reverse order of registration.
void RegisterExitCleanup(CleanupFn fn);
// Runs the registered routines (once per process; later calls do nothing).
void RunExitCleanups();
// Ends the program at once with the exit code, after the clean-ups.
[[noreturn]] void ExitProgram(unsigned code);
// The framework's fatal error box, then the end of the program.
[[noreturn]] void FatalError(const std::string& text);

// Dispatches the calling thread's pending window messages once; a quit message stays
// queued for the message loop.
void DispatchPendingMessages();

// The folder that holds the running executable, without a trailing backslash.
std::string ProgramFolder();
// The executable's file name ("Tolvrik.exe").
std::string ProgramFileName();

}  // namespace kit
