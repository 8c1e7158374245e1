// Settings that let tests and the demo observe and redirect the program.
// Each is read from an environment variable and is off when the variable is not set.
#pragma once
#include <string>

namespace kit {

// TOLVRIK_TRACE_FILE: a file to which the program appends one line per traced event.
void TraceLine(const std::string& line);

// TOLVRIK_RECORD_ONLY=1: actions that leave the program (opening an address or a folder in
// the shell, restarting the machine, running shutdown) are traced and not performed.
bool RecordOnly();

// The value of an environment variable, empty when unset.
std::string EnvText(const char* name);

}  // namespace kit
