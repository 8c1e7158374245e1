// Settings that let tests and the demo observe and redirect the program.
// Each is read from an environment variable and is off when it is not set.
#pragma once
#include <string>

// TOLVRIK_TRACE_FILE: a file to which the program appends one line per traced event.
void TraceLine(const std::string& line);
