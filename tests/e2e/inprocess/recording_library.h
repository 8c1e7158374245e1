// A stand-in for the download library that records every call ("XL_StopTask 7") in
// Calls() and as a trace line, and answers XL_StopTask with a chosen result.
#pragma once
#include <string>
#include <vector>

namespace recording {

void Install(int stopTaskResult);
// The stand-in's function of that name (what Install makes the library's lookups return).
void* Resolve(const char* name);
std::vector<std::string>& Calls();

}  // namespace recording
