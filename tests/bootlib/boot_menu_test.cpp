// 写WIN7启动菜单 with the carried bcdedit.exe, and 写启动菜单XP with its boot.ini backup.
#include <windows.h>

#include <gtest/gtest.h>

#include "bootlib/bootlib_harness.h"
#include "support/test_paths.h"

namespace {

using namespace bootlib_test;
using testing_paths::ReadFileBytes;
using testing_paths::WriteFileBytes;

// Through the whole chain: cmd finds the carried bcdedit.exe in the run directory, which
// hands each command line on to Windows' own bcdedit.exe (here the recording double).
TEST(Win7BootMenu, CarriedBcdeditRunsTheSixCommands) {
  std::string run = MakeRunDir("bootlib_win7");
  SystemBcdeditDouble system(run + "\\record.txt");
  ASSERT_EQ(0, CallLibrary(run, "win7"));

  std::string bcdedit = run + "\\bcdedit.exe";
  EXPECT_TRUE(ReadFileBytes(bcdedit) == ReadFileBytes(PayloadFile("bcdedit.exe")));
  // Wine keeps only the read-only and archive bits of read-only, hidden and system.
  DWORD attr = GetFileAttributesA(bcdedit.c_str());
  EXPECT_NE(0u, attr & FILE_ATTRIBUTE_READONLY) << std::hex << attr;
  EXPECT_EQ(ExpectedBcdeditArguments(), ReadLines(run + "\\record.txt"));
}

// The entry counts as made only when every command but the create succeeded (the create
// fails on an entry left by an earlier deployment, which the two /set commands then prove);
// otherwise the export reports the failure and deletes the half-made entry.
TEST(Win7BootMenu, AFailedCommandReportsFailureAndDeletesTheEntry) {
  const std::string id = "{ffffffff-8d96-11de-8e71-ffffffffffff}";
  struct Case {
    const char* failing;  // arguments containing this make the double exit 1
    int exitCode;         // bootlib_call's: 0 done, 5 the export reported failure
    bool deleted;
  } cases[] = {
      {"/create", 0, false},
      {"/bootsequence", 5, true},
      {"device partition=", 5, true},
      {"/timeout", 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    std::string run = MakeRunDir("bootlib_win7_fail");
    SystemBcdeditDouble system(run + "\\record.txt");
    SetEnvironmentVariableA("TOLVRIK_BCDEDIT_FAIL", c.failing);
    EXPECT_EQ(c.exitCode, CallLibrary(run, "win7"));
    SetEnvironmentVariableA("TOLVRIK_BCDEDIT_FAIL", nullptr);
    std::vector<std::string> expected = ExpectedBcdeditArguments();
    if (c.deleted) expected.push_back("/delete " + id);
    EXPECT_EQ(expected, ReadLines(run + "\\record.txt"));
  }
}

// Without Windows' own bcdedit.exe the carried one cannot do anything: no entry is made.
TEST(Win7BootMenu, NoSystemBcdeditMeansNoEntry) {
  std::string run = MakeRunDir("bootlib_win7_none");
  EXPECT_EQ(5, CallLibrary(run, "win7"));
}

// The carried bcdedit.exe on its own: arguments unchanged, exit code passed back.
TEST(Win7BootMenu, CarriedBcdeditForwardsToWindowsBcdedit) {
  struct Case {
    bool systemBcdedit;
    const char* exitCode;
    int expectedCode;
  };
  const Case cases[] = {{true, "7", 7}, {true, "0", 0}, {false, "0", 1}};
  const std::string args = "/enum  \"Tolvrik一键重装系统\"\t/v";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exitCode);
    std::string dir = testing_paths::ScratchDir("bootlib_standin");
    CopyFileA(PayloadFile("bcdedit.exe").c_str(), (dir + "\\bcdedit.exe").c_str(), FALSE);
    std::string record = dir + "\\record.txt";
    SetEnvironmentVariableA("TOLVRIK_BCDEDIT_EXIT", c.exitCode);
    int code;
    if (c.systemBcdedit) {
      SystemBcdeditDouble system(record);
      code = RunProgram("\"" + dir + "\\bcdedit.exe\" " + args, dir);
    } else {
      code = RunProgram("\"" + dir + "\\bcdedit.exe\" " + args, dir);
    }
    SetEnvironmentVariableA("TOLVRIK_BCDEDIT_EXIT", nullptr);
    EXPECT_EQ(c.expectedCode, code);
    if (c.systemBcdedit) EXPECT_EQ(std::vector<std::string>{args}, ReadLines(record));
    else EXPECT_FALSE(testing_paths::FileExists(record));
  }
}

const char kBootIni[] =
    "[boot loader]\r\n"
    "timeout=30\r\n"
    "default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n"
    "[operating systems]\r\n"
    "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" /noexecute=optin /fastdetect\r\n";

class XpBootMenu : public testing::Test {
 protected:
  std::string ini = SystemRoot() + "boot.ini";
  std::string backup = SystemRoot() + "boot.in_";
  Removed cleanup{{ini, backup}};

  void WriteReadOnlyBootIni() {
    ASSERT_TRUE(WriteFileBytes(ini, kBootIni));
    SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }
  int CallXp(const char* runName) { return CallLibrary(MakeRunDir(runName), "xp"); }
  // Existing keys take their new values in place; the new entry ends its section.
  std::string EditedBootIni() {
    std::string grldr = SystemRoot() + "grldr";
    return "[boot loader]\r\n"
           "timeout=5\r\n"
           "default=" + grldr + "\r\n"
           "[operating systems]\r\n"
           "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" /noexecute=optin /fastdetect\r\n" +
           grldr + "=\"Tolvrik一键重装系统\"\r\n";
  }
};

TEST_F(XpBootMenu, BacksUpThenMakesGrldrTheDefault) {
  WriteReadOnlyBootIni();
  ASSERT_EQ(0, CallXp("bootlib_xp"));
  EXPECT_EQ(kBootIni, ReadFileBytes(backup));
  EXPECT_EQ(EditedBootIni(), ReadFileBytes(ini));
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE), GetFileAttributesA(ini.c_str()));
  // The copy was taken after the attributes were cleared.
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE), GetFileAttributesA(backup.c_str()));
}

TEST_F(XpBootMenu, SecondCallKeepsTheFirstBackup) {
  WriteReadOnlyBootIni();
  ASSERT_EQ(0, CallXp("bootlib_xp_first"));
  ASSERT_EQ(0, CallXp("bootlib_xp_second"));
  EXPECT_EQ(kBootIni, ReadFileBytes(backup));
  EXPECT_EQ(EditedBootIni(), ReadFileBytes(ini));
}

TEST_F(XpBootMenu, FailedBackupLeavesBootIniUntouched) {
  WriteReadOnlyBootIni();
  ASSERT_TRUE(CreateDirectoryA(backup.c_str(), nullptr));  // no copy can land there
  EXPECT_EQ(5, CallXp("bootlib_xp_nobackup")) << "the export reports the failure";
  EXPECT_EQ(kBootIni, ReadFileBytes(ini));
  EXPECT_NE(0u, GetFileAttributesA(ini.c_str()) & FILE_ATTRIBUTE_READONLY);
}

TEST_F(XpBootMenu, NoBootIniMeansNothingIsWritten) {
  EXPECT_EQ(5, CallXp("bootlib_xp_none")) << "the export reports the failure";
  EXPECT_FALSE(testing_paths::FileExists(ini));
  EXPECT_FALSE(testing_paths::FileExists(backup));
}

}  // namespace
