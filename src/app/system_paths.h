// Where the running Windows lives, and other small system queries shared by the check pages
// and the deployment.
#pragma once
#include <string>

// The system drive's root: the first letter of the Windows directory followed by ":\"
// (":\" alone when the Windows directory cannot be read).
std::string GetSystemDriveRoot();

// 64 when Windows is 64-bit (a 32-bit process under WOW64, or a 64-bit process), else 32.
int GetOsBitness();

// The file-system name Windows reports for the volume at `root` ("C:\"). When the volume
// cannot be queried the result is the untouched buffer of 255 blanks.
std::string GetVolumeFileSystemName(const std::string& root);

// A function of a system library, looked up by name; a Windows without it ends the program
// with the framework's missing-function error.
void* RequireSystemFunctionAddress(const char* dll, const char* name);
template <typename Fn>
Fn RequireSystemFunction(const char* dll, const char* name) {
  return reinterpret_cast<Fn>(RequireSystemFunctionAddress(dll, name));
}
