// The system queries and the information worker, against the test's own Wine prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/checks/check_services.h"
#include "app/checks/system_info_labels.h"
#include "app/globals.h"
#include "app/message_pump.h"
#include "app/system_paths.h"
#include "kit/ui_channel.h"
#include "recording_view.h"
#include "support/test_paths.h"

namespace {

// Checks the real system query helpers against the test's Wine prefix. These are the system drive
// root, a volume's file system name, Windows bitness, the fixed drive list, the admin call and the
// search-based existence test. It also checks the information worker, which posts five label texts
// to each bound page through the UI channel.
TEST(SystemQueries, DriveRootAndFileSystem) {
  char windir[MAX_PATH] = {};
  ASSERT_GT(GetWindowsDirectoryA(windir, MAX_PATH), 0u);
  // The root is the letter of the Windows directory followed by ":\", three characters in all.
  EXPECT_EQ(GetSystemDriveRoot(), std::string(1, windir[0]) + ":\\");
  EXPECT_EQ(GetSystemDriveRoot().size(), 3u);

  EXPECT_EQ(GetVolumeFileSystemName("C:\\"), "NTFS");  // Wine's answer for folder drives
  // A volume that cannot be queried leaves the 255 blanks.
  char missing[] = "?:\\";
  // Searches downward from Y: to E: for a letter with no root. If none is free, the following
  // ASSERT fails instead of testing a real volume.
  for (char l = 'Y'; l > 'D'; --l) {
    missing[0] = l;
    if (GetDriveTypeA(missing) == DRIVE_NO_ROOT_DIR) break;
  }
  ASSERT_EQ(GetDriveTypeA(missing), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  EXPECT_EQ(GetVolumeFileSystemName(missing), std::string(255, ' '));
}

TEST(SystemQueries, BitnessOfWindowsNotOfTheProcess) {
  SYSTEM_INFO si = {};
  GetNativeSystemInfo(&si);
  // The native system info is used so that a 32-bit process on 64-bit Windows still expects 64.
  const bool windows64 = si.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                         si.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
  EXPECT_EQ(GetOsBitness(), windows64 ? 64 : 32);
}

TEST(SystemQueries, FixedDrivesAndPathSearch) {
  const std::vector<std::string> drives = checks::ListFixedDrives();
  // The test prefix maps C: and D: to folders (fixed) and Z: to the Linux root.
  ASSERT_GE(drives.size(), 2u);
  EXPECT_EQ(drives[0], "C:");
  EXPECT_EQ(drives[1], "D:");
  // Each entry must be a bare letter and colon of a fixed drive, and entries must be strictly
  // ascending.
  for (size_t i = 0; i < drives.size(); ++i) {
    ASSERT_EQ(drives[i].size(), 2u);
    EXPECT_EQ(GetDriveTypeA((drives[i] + "\\").c_str()), static_cast<UINT>(DRIVE_FIXED));
    if (i) {
      EXPECT_LT(drives[i - 1], drives[i]);
    }
  }
  EXPECT_EQ(checks::CallIsUserAnAdmin(), 1);  // Wine answers TRUE

  const std::string dir = testing_paths::ScratchDir("checks_path_search");
  ASSERT_TRUE(testing_paths::WriteFileBytes(dir + "\\id.dat", "x"));
  // A folder named like a file stands in for a component, to show that the search accepts
  // directories too.
  ASSERT_TRUE(CreateDirectoryA((dir + "\\minizip.dll").c_str(), nullptr));
  EXPECT_TRUE(checks::PathExistsBySearch(dir + "\\id.dat"));
  EXPECT_TRUE(checks::PathExistsBySearch(dir + "\\minizip.dll")) << "a folder counts";
  EXPECT_FALSE(checks::PathExistsBySearch(dir + "\\zlib1.dll"));
}

TEST(InfoWorker, FillsTheFiveLabelsOfEachPage) {
  std::vector<std::string> log;
  checks_test::RecordingView page2(3, &log, "p2"), page6(2, &log, "p6");
  checks::SetCheckPageView(checks::CheckPage::Reinstall, &page2);
  checks::SetCheckPageView(checks::CheckPage::Tools, &page6);
  const std::string oldDir = *DataDirectory;
  *DataDirectory = "D:\\marvosk";
  kit::SystemInfo* oldInfo = MachineInfo;
  kit::SystemInfo info;
  info.osName = "Windows 7";
  MachineInfo = &info;

  // Without this thread as the UI thread, the workers' posts would not reach the views this loop
  // pumps for.
  kit::SetUiThread();  // this thread plays the UI thread the workers post to
  checks::StartInfoWorker(checks::CheckPage::Reinstall);
  checks::StartInfoWorker(checks::CheckPage::Tools);
  const DWORD t0 = GetTickCount();
  // Pumps messages for up to 5 s until each page has received its texts.
  while ((page2.infoWrites < 1 || page6.infoWrites < 1) && GetTickCount() - t0 < 5000)
    DelayWithMessagePump(10);

  // Views and globals are restored before the assertions, so a failing ASSERT cannot leave them
  // changed.
  checks::SetCheckPageView(checks::CheckPage::Reinstall, nullptr);
  checks::SetCheckPageView(checks::CheckPage::Tools, nullptr);
  MachineInfo = oldInfo;
  *DataDirectory = oldDir;

  for (checks_test::RecordingView* v : {&page2, &page6}) {
    SCOPED_TRACE(v->tag);
    // Exactly one write per page: each worker fills only its own page.
    ASSERT_EQ(v->infoWrites, 1);
    EXPECT_EQ(v->info.osLine, "Windows 7 (" + std::to_string(GetOsBitness()) + "位)");
    EXPECT_EQ(v->info.language, "中文（简体，中国）");
    EXPECT_EQ(v->info.driveRoot, "C:\\");
    EXPECT_EQ(v->info.fileSystem, "NTFS");
    EXPECT_EQ(v->info.dataDirectory, "D:\\marvosk");
  }
}

}  // namespace
