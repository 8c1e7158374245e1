// Running qrx.dll the way the program does, from a run directory of the test's own.
#pragma once
#include <string>
#include <vector>

namespace bootlib_test {

// The system drive's root ("C:\"), where the library writes.
std::string SystemRoot();
// A file of the assembled payload (what the library carries), by name.
std::string PayloadFile(const std::string& name);
// A fresh run directory holding a copy of bootlib_call.exe.
std::string MakeRunDir(const std::string& name);
// Runs bootlib_call.exe in runDir on the build's qrx.dll with `args`; its exit code, or -1.
int CallLibrary(const std::string& runDir, const std::string& args);
// Runs a command line in `dir`, waiting up to a minute; its exit code, or -1.
int RunProgram(std::string commandLine, const std::string& dir);
// The lines of a text file (CR LF or LF), without their ends.
std::vector<std::string> ReadLines(const std::string& path);
// The arguments of the six bcdedit commands, as bcdedit receives them.
std::vector<std::string> ExpectedBcdeditArguments();

// Removes the given files (or folders) now and again when it goes out of scope.
class Removed {
 public:
  explicit Removed(std::vector<std::string> paths);
  ~Removed();
  Removed(const Removed&) = delete;
  Removed& operator=(const Removed&) = delete;

 private:
  std::vector<std::string> paths_;
};

// Windows' own bcdedit.exe replaced by the recording double (System32 of the test prefix)
// while it lives; arguments go to `record`.
class SystemBcdeditDouble {
 public:
  explicit SystemBcdeditDouble(const std::string& record);
  ~SystemBcdeditDouble();
  SystemBcdeditDouble(const SystemBcdeditDouble&) = delete;
  SystemBcdeditDouble& operator=(const SystemBcdeditDouble&) = delete;
  static std::string Path();
};

}  // namespace bootlib_test
