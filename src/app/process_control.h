// Finding and ending processes by executable name.
#pragma once
#include <string>

// The identifier of the first running process whose executable file name equals `name`
// (exactly when caseSensitive, else with only ASCII A-Z folded); 0 when none or when the
// process list cannot be read.
int FindProcessIdByName(const std::string& name, bool caseSensitive = false);
// Whether an executable file name matches, by the same rule.
bool ProcessNameMatches(const std::string& exeName, const std::string& name, bool caseSensitive);
// Ends a process with exit code 0 (the calling process when no identifier is given).
bool TerminateProcessById(int pid = -1);
int GetOwnProcessId();
