// Test double for bcdedit.exe: appends its arguments (the command line after the program
// name, leading blanks dropped, other blanks kept) as one line to the file that
// TOLVRIK_BCDEDIT_RECORD names, and exits with the code in TOLVRIK_BCDEDIT_EXIT (default 0),
// or with 1 when the arguments contain the text in TOLVRIK_BCDEDIT_FAIL. A command whose
// arguments contain the text in TOLVRIK_BCDEDIT_HOLD waits, once recorded, until the file
// that TOLVRIK_BCDEDIT_RELEASE names exists (two minutes at most): a test acts meanwhile,
// while the program waits for the command.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "deploy/bootlib/command_tail.h"

int main() {
  std::string tail = bootlib::CommandTail(GetCommandLineA());
  size_t start = tail.find_first_not_of(" \t");
  tail = start == std::string::npos ? std::string() : tail.substr(start);
  if (const char* record = std::getenv("TOLVRIK_BCDEDIT_RECORD")) {
    if (FILE* f = std::fopen(record, "ab")) {
      std::fputs((tail + "\r\n").c_str(), f);
      std::fclose(f);
    }
  }
  const char* hold = std::getenv("TOLVRIK_BCDEDIT_HOLD");
  const char* release = std::getenv("TOLVRIK_BCDEDIT_RELEASE");
  if (hold && *hold && release && tail.find(hold) != std::string::npos)
    for (int i = 0; i < 12000 && GetFileAttributesA(release) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(10);
  const char* fail = std::getenv("TOLVRIK_BCDEDIT_FAIL");
  if (fail && *fail && tail.find(fail) != std::string::npos) return 1;
  const char* code = std::getenv("TOLVRIK_BCDEDIT_EXIT");
  return code ? std::atoi(code) : 0;
}
