// The command file must hold the new line before a boot entry is added, and one that could
// not be written is removed where it can be; a deployment waits for start-up to finish writing
// the boot library.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/carried_components.h"
#include "deploy/deploy.h"
#include "fake_machine.h"
#include "support/test_paths.h"

namespace {

const char kEarlierRestoreLine[] = "ghost.exe -clone,mode=pload,src=2:1\\img\\sys.gho:1,dst=1:1 -fx -sure -rb";
const char kBackupLine[] = "ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:2\\marvosk\\qrx.gho -sure -fro -rb -z";

class CommandFileTest : public DeployFixture {
 protected:
  std::string Path() const { return machine.systemRoot + "ghostwj.bat"; }
  // A backup asked for while the earlier restore's line cannot be replaced: the restore must
  // not be armed in its place.
  void ExpectBackupRefusedAndNothingArmed() {
    EXPECT_FALSE(DeploySystemBackup());
    ASSERT_EQ(machine.messages.size(), 1u);
    EXPECT_NE(machine.messages[0].find("无法写入命令文件"), std::string::npos) << machine.messages[0];
    EXPECT_NE(machine.messages[0].find(Path()), std::string::npos) << machine.messages[0];
    EXPECT_EQ(machine.LibraryCalls(), std::vector<std::string>{"写出配置文件"}) << "no boot entry";
    EXPECT_EQ(std::count(machine.events.begin(), machine.events.end(), "restart"), 0);
    EXPECT_EQ(Trace().find("ExitWindowsEx"), std::string::npos) << Trace();
    EXPECT_FALSE(DeploymentStarted()) << "the user may try again once the file is writable";
  }
};

TEST_F(CommandFileTest, ALockedFileMeansNoBootEntryAndNoRestart) {
  ASSERT_TRUE(testing_paths::WriteFileBytes(Path(), kEarlierRestoreLine));
  HANDLE lock = CreateFileA(Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  ExpectBackupRefusedAndNothingArmed();
  CloseHandle(lock);
  EXPECT_EQ(CommandFile(), kEarlierRestoreLine);
}

// A file that another program reads, sharing only deletion with us: the write is refused, and
// whatever the file holds is not left for a boot entry already in the menu to run.
TEST_F(CommandFileTest, AFileThatCouldNotBeWrittenIsRemovedWhereItCanBe) {
  ASSERT_TRUE(testing_paths::WriteFileBytes(Path(), kEarlierRestoreLine));
  HANDLE reader = CreateFileA(Path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  ExpectBackupRefusedAndNothingArmed();
  CloseHandle(reader);
  EXPECT_FALSE(testing_paths::FileExists(Path())) << CommandFile();
}

// Only a session without root's override refuses writes to read-only files, as Windows does
// (tests/bootlib/private_session.sh runs this test so).
TEST_F(CommandFileTest, AReadOnlyFileMeansNoBootEntryAndNoRestart) {
  ASSERT_TRUE(testing_paths::WriteFileBytes(Path(), kEarlierRestoreLine));
  ASSERT_TRUE(SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_READONLY));
  if (testing_paths::WriteFileBytes(Path(), kEarlierRestoreLine)) {
    SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "read-only files are writable in this session (root)";
  }
  ExpectBackupRefusedAndNothingArmed();
  EXPECT_EQ(CommandFile(), kEarlierRestoreLine);
  // Once the file can be written, the same deployment goes through.
  SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_NORMAL);
  machine.messages.clear();
  ASSERT_TRUE(DeploySystemBackup());
  EXPECT_EQ(CommandFile(), kBackupLine);
}

std::atomic<bool> g_dispatched{false}, g_written{false}, g_libraryAfterWrite{false};

LRESULT CALLBACK NoteDispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP) g_dispatched = true;
  return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST_F(CommandFileTest, ADeploymentWaitsForTheCarriedFilesStillBeingWritten) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = NoteDispatch;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "DeployWaitProbe";
  RegisterClassA(&wc);
  HWND probe = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(probe, nullptr);

  CarriedComponentsWriteBegins();  // as start-up does before its worker runs
  PostMessageA(probe, WM_APP, 0, 0);
  bool sawDispatch = false;
  // Stands in for the start-up worker: it finishes only once the waiting thread has
  // dispatched the message posted above (or after 5 s).
  std::thread writer([&sawDispatch] {
    for (int i = 0; i < 500 && !g_dispatched; ++i) Sleep(10);
    sawDispatch = g_dispatched;
    Sleep(100);
    g_written = true;
    CarriedComponentsWriteEnds();
  });
  machine.duringBootFiles = [] { g_libraryAfterWrite = g_written.load(); };
  EXPECT_TRUE(DeployReinstall());
  writer.join();
  DestroyWindow(probe);
  EXPECT_TRUE(sawDispatch) << "messages are dispatched while the deployment waits";
  EXPECT_TRUE(g_libraryAfterWrite) << "the boot library was called before the carried files were written";
}

}  // namespace
