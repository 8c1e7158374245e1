// Finding a process by its executable name, with ASCII-only case folding.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/process_control.h"
#include "kit/framework.h"

namespace {

// Each case is (process exe name, searched name, case-sensitive flag, expected match). A name one
// letter short fails, so a match needs the whole name, not a prefix.
TEST(FindProcessIdByName, FoldsOnlyAsciiLetters) {
  struct Case {
    const char* exe;
    const char* name;
    bool caseSensitive, match;
  } cases[] = {
      {"MiniThunderPlatform.exe", "MiniThunderPlatform.exe", false, true},
      {"MINITHUNDERPLATFORM.EXE", "MiniThunderPlatform.exe", false, true},
      {"minithunderplatform.exe", "MiniThunderPlatform.exe", true, false},
      {"MiniThunderPlatform.exe", "MiniThunderPlatform.exe", true, true},
      {"MiniThunderPlatform.ex", "MiniThunderPlatform.exe", false, false},
      // GBK letters are compared byte for byte: full-width Ａ is not folded to ａ.
      {"\xA3\xC1.exe", "\xA3\xE1.exe", false, false},
      {"\xA3\xC1.EXE", "\xA3\xC1.exe", false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProcessNameMatches(c.exe, c.name, c.caseSensitive), c.match) << c.exe << " / " << c.name;
}

TEST(FindProcessIdByName, FindsARunningProcessWhateverTheCase) {
  std::string own = kit::ProgramFileName();  // "app_tests.exe"
  std::string upper = own;
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  // The uppercased name is found only by the default case-insensitive search; the case-sensitive
  // search yields 0, which is also the result for a name no process has.
  EXPECT_EQ(FindProcessIdByName(upper), static_cast<int>(GetCurrentProcessId()));
  EXPECT_EQ(FindProcessIdByName(upper, true), 0);
  EXPECT_EQ(FindProcessIdByName("no-such-program.exe"), 0);
  EXPECT_EQ(GetOwnProcessId(), static_cast<int>(GetCurrentProcessId()));
}

}  // namespace
