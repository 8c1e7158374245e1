// Actions that leave the program. Each traces "<Action> <argument>"; when RecordOnly()
// (TOLVRIK_RECORD_ONLY=1) it only traces and does not act.
#pragma once
#include <string_view>

namespace kit {

// Opens an address in the default browser (the shell's open verb, normal window).
void OpenUrl(std::string_view address);
// Opens a folder in the shell (its default verb, normal window).
void OpenFolder(std::string_view path);
// Starts a command line, hidden or shown; with `wait`, returns its exit code once it has
// ended, else 0 once started. -1 when it cannot be started (or in record-only mode).
int RunProgram(std::string_view commandLine, bool hidden, bool wait);

}  // namespace kit
