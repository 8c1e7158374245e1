// Run by readonly_session.sh, where Wine honours read-only files as Windows does.
#include <windows.h>

#include <gtest/gtest.h>

#include "bootlib/bootlib_harness.h"
#include "support/test_paths.h"

namespace {

using namespace bootlib_test;
using testing_paths::ReadFileBytes;

// bcdedit.exe from an earlier run is read-only: the library cannot replace it, and the
// commands run through it.
TEST(ReadOnlyBcdedit, EarlierCopyIsKeptAndUsed) {
  std::string run = MakeRunDir("bootlib_readonly");
  std::string bcdedit = run + "\\bcdedit.exe";
  std::string earlier = testing_paths::BinDir() + "\\bcdedit_double.exe";
  ASSERT_TRUE(CopyFileA(earlier.c_str(), bcdedit.c_str(), FALSE));
  ASSERT_TRUE(SetFileAttributesA(bcdedit.c_str(), FILE_ATTRIBUTE_READONLY));
  // The session really refuses writes to read-only files.
  ASSERT_FALSE(testing_paths::WriteFileBytes(bcdedit, "x"));

  SetEnvironmentVariableA("TOLVRIK_BCDEDIT_RECORD", (run + "\\record.txt").c_str());
  ASSERT_EQ(0, CallLibrary(run, "win7"));
  EXPECT_TRUE(ReadFileBytes(bcdedit) == ReadFileBytes(earlier));
  EXPECT_NE(0u, GetFileAttributesA(bcdedit.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(ExpectedBcdeditArguments(), ReadLines(run + "\\record.txt"));
  SetFileAttributesA(bcdedit.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
