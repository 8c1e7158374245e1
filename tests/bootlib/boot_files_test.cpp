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

// Every dispatch between the library's steps handles a pending message; the probe notes
// then, per watched path, whether it exists ("name") or how many lines it holds ("#name"),
// so each line shows which step the dispatch followed.
struct DispatchCase {
  const char* step;
  std::vector<std::string> watched;  // below the system root, or "run:" + name in the run directory
  std::vector<std::string> seen;     // one line per dispatch
};

TEST(Dispatch, PendingMessagesRunBetweenEveryTwoSteps) {
  const DispatchCase cases[] = {
      // after rdos.ima, after grldr, after menu.lst; none after grldr.mbr
      {"files", {"rdos.ima", "grldr", "menu.lst", "grldr.mbr"}, {"1 0 0 0", "1 1 0 0", "1 1 1 0"}},
      // after bcdedit.exe, then after each of the first five commands
      {"win7", {"run:bcdedit.exe", "#run:cmd-ran"}, {"1 0", "1 1", "1 2", "1 3", "1 4", "1 5"}},
      // after the attributes, the copy, the time-out and the entry; none after the default
      {"xp", {"boot.in_", "#boot.ini"}, {"0 2", "1 2", "1 3", "1 5"}},
  };
  Removed written(BootFilePaths());
  Removed ini({SystemRoot() + "boot.ini", SystemRoot() + "boot.in_"});
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.step);
    testing_paths::WriteFileBytes(SystemRoot() + "boot.ini",
                                  "[boot loader]\r\ndefault=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n");
    for (const std::string& f : BootFilePaths()) DeleteFileA(f.c_str());
    std::string run = MakeRunDir(std::string("bootlib_dispatch_") + c.step);
    std::string args = "--probe=\"" + run + "\\probe.txt\"";
    for (std::string w : c.watched) {
      const char* option = " --watch=\"";
      if (w[0] == '#') {
        option = " --lines=\"";
        w = w.substr(1);
      }
      std::string path = w.rfind("run:", 0) == 0 ? run + "\\" + w.substr(4) : SystemRoot() + w;
      args += option + path + "\"";
    }
    SystemBcdeditDouble bcdedit(run + "\\cmd-ran");
    ASSERT_EQ(0, CallLibrary(run, args + " " + c.step));
    EXPECT_EQ(c.seen, ReadLines(run + "\\probe.txt"));
  }
}

}  // namespace
