// Where the running Windows lives.
#pragma once
#include <string>

// The system drive's root: the first letter of the Windows directory followed by ":\".
std::string GetSystemDriveRoot();
