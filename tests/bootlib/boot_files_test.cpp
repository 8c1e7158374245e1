// 写出配置文件 and the dispatching between the library's steps.
#include <windows.h>

#include <gtest/gtest.h>

#include "bootlib/bootlib_harness.h"
#include "support/test_paths.h"

namespace {

using namespace bootlib_test;
using testing_paths::ReadFileBytes;

const char* const kBootFiles[] = {"rdos.ima", "grldr", "menu.lst", "grldr.mbr"};

std::vector<std::string> BootFilePaths() {
  std::vector<std::string> paths;
  for (const char* name : kBootFiles) paths.push_back(SystemRoot() + name);
  return paths;
}

TEST(BootFiles, WrittenWholeToTheSystemDriveRoot) {
  Removed written(BootFilePaths());
  std::string run = MakeRunDir("bootlib_files");
  ASSERT_EQ(0, CallLibrary(run, "files"));
  for (const char* name : kBootFiles) {
    std::string carried = ReadFileBytes(PayloadFile(name));
    ASSERT_FALSE(carried.empty()) << name;
    EXPECT_TRUE(ReadFileBytes(SystemRoot() + name) == carried) << name << " differs from the carried file";
  }
  EXPECT_EQ(2949120u, ReadFileBytes(SystemRoot() + "rdos.ima").size());
  EXPECT_EQ(260u, ReadFileBytes(SystemRoot() + "menu.lst").size());
}

TEST(BootFiles, ReplaceEarlierLongerFiles) {
  Removed written(BootFilePaths());
  testing_paths::WriteFileBytes(SystemRoot() + "menu.lst", std::string(5000, 'x'));
  ASSERT_EQ(0, CallLibrary(MakeRunDir("bootlib_files_again"), "files"));
  EXPECT_TRUE(ReadFileBytes(SystemRoot() + "menu.lst") == ReadFileBytes(PayloadFile("menu.lst")));
}

// A message posted before a call is handled at the call's first dispatch; the probe notes
// which of the watched paths exist at that moment.
struct DispatchCase {
  const char* step;
  std::vector<std::string> watched;  // below the system root, or "run:" + name in the run directory
  const char* firstSeen;
};

TEST(Dispatch, PendingMessagesRunBetweenTheFirstAndSecondStep) {
  const DispatchCase cases[] = {
      {"files", {"rdos.ima", "grldr"}, "10"},         // after rdos.ima, before grldr
      {"win7", {"run:bcdedit.exe", "run:cmd-ran"}, "10"},  // after bcdedit.exe, before the commands
      {"xp", {"boot.in_"}, "0"},                      // after the attributes, before the copy
  };
  Removed written(BootFilePaths());
  Removed ini({SystemRoot() + "boot.ini", SystemRoot() + "boot.in_"});
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.step);
    testing_paths::WriteFileBytes(SystemRoot() + "boot.ini", "[boot loader]\r\ntimeout=30\r\n");
    std::string run = MakeRunDir(std::string("bootlib_dispatch_") + c.step);
    std::string args = "--probe=\"" + run + "\\probe.txt\"";
    for (const std::string& w : c.watched) {
      std::string path = w.rfind("run:", 0) == 0 ? run + "\\" + w.substr(4) : SystemRoot() + w;
      args += " --watch=\"" + path + "\"";
    }
    SystemBcdeditDouble bcdedit(run + "\\cmd-ran");
    ASSERT_EQ(0, CallLibrary(run, args + " " + c.step));
    std::vector<std::string> seen = ReadLines(run + "\\probe.txt");
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(c.firstSeen, seen[0]);
  }
}

}  // namespace
