/*
 * End-to-end tests of page 3 of the running program. SetUp resolves the user folders (skipping the
 * test when it cannot), empties them, starts the program and switches to page 3. Each test ticks
 * some of the check boxes, clicks the start button 图片按钮EX7 and waits with EndsOnCatalogPage. It
 * then compares the backup folders with their sources and reads the status labels, the progress
 * bar and the order of entries in the program's trace.
 */
#include <gtest/gtest.h>

#include "e2e_session.h"
#include "support/test_time.h"

using namespace userdata_e2e;

namespace {

class PreInstallPage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // An unresolvable folder set skips the test with the reason instead of failing it.
    if (!folders.Resolve(&why)) GTEST_SKIP() << why;
    // Emptying the folders before the program starts keeps leftovers of an earlier run out of the
    // comparisons.
    folders.Clear();
    ASSERT_TRUE(app.Start(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    app.ShowPage(3);
    // The page switch is only requested, so the fixture waits up to 5000 ms until the tab really
    // reports page 3.
    ASSERT_TRUE(e2e::WaitUntil([&] { return ProgramSession::Value(app.Main(), "选择夹EX1") == 3; }, 5000));
  }
  void TearDown() override {
    // Clearing is done only when the documents path is non-empty.
    if (!folders.documents.empty()) folders.Clear();
  }
  // The run has ended on the catalog page and the catalog refresh has been called.
  bool EndsOnCatalogPage(int timeoutMs) {
    return e2e::WaitUntil(
        [&] {
          std::string t = app.Trace();
          // Both conditions are needed: reaching page 4 alone does not show that the catalog
          // refresh has been called yet.
          return ProgramSession::Value(app.Main(), "选择夹EX1") == 4 && t.find("RefreshSystemCatalog") != std::string::npos;
        },
        timeoutMs);
  }

  UserFolders folders;
  ProgramSession app;
};

TEST_F(PreInstallPage, TickedFoldersAreCopiedThenTheCatalogPageRefreshes) {
  // The second entry lies in a subfolder, so the copy must recreate nested paths.
  const Tree docs = {{"简历.doc", "cv"}, {"照片\\家.jpg", std::string(5000, '\x7f')}};
  WriteTree(folders.documents, docs);
  // Favorites gets a file but its box stays unticked, so Backup(1) must stay empty.
  WriteTree(folders.favorites, {{"not ticked.url", "x"}});
  HWND main = app.Main();
  ASSERT_TRUE(ProgramSession::Tick(main, "选择框EX1"));
  ASSERT_TRUE(ProgramSession::Tick(main, "选择框EX3"));
  e2e::Click(e2e::FindControl(main, "图片按钮EX7"));
  ASSERT_TRUE(EndsOnCatalogPage(20000)) << app.Trace();

  EXPECT_EQ(ReadTree(folders.Backup(0)), docs);
  EXPECT_EQ(CountFiles(folders.Backup(1)), 0) << "an unticked category is skipped";
  // The desktop is compared with its own current contents rather than a fixed tree.
  EXPECT_EQ(ReadTree(folders.Backup(2)), ReadTree(folders.desktop));
  // Page 3 keeps the display of the last file: the desktop holds the program's shortcut only.
  EXPECT_EQ(e2e::ControlText(main, "标签EX13"), "当前系统桌面备份1/1");
  EXPECT_EQ(e2e::ControlText(main, "标签EX14"), "100.00%");
  EXPECT_EQ(ProgramSession::Value(main, "进度条EX4"), 100);
  std::string trace = app.Trace();
  // The backup's finished entry must come before the catalog refresh entry in the trace.
  EXPECT_LT(trace.find("PreInstallBackup finished"), trace.find("RefreshSystemCatalog")) << trace;
}

TEST_F(PreInstallPage, NothingTickedGoesStraightToTheCatalogPage) {
  HWND main = app.Main();
  DWORD t0 = GetTickCount();
  e2e::Click(e2e::FindControl(main, "图片按钮EX7"));
  ASSERT_TRUE(EndsOnCatalogPage(5000)) << app.Trace();
  // With nothing ticked, no copying happens, so the page change must take well under 3000 ms.
  EXPECT_LT(GetTickCount() - t0, 3000u);
  // The labels and the bar keep the values page 3 was reset to.
  EXPECT_EQ(e2e::ControlText(main, "标签EX13"), "准备备份...");
  EXPECT_EQ(e2e::ControlText(main, "标签EX14"), "0%");
  EXPECT_EQ(ProgramSession::Value(main, "进度条EX4"), 0);
}

// While a run copies, the navigation does nothing (busy with a backup, not a download: no
// message) and the start button is off, so a second click starts no second run; after the
// run the navigation works again.
TEST_F(PreInstallPage, ARunIsBusyAndSingleThenTheNavigationWorksAgain) {
  Tree docs;
  // The file count is scaled by TimeScale so that the copy is still running when the navigation is
  // tried.
  const int n = static_cast<int>(40 * testing_paths::TimeScale());  // outlasts the clicks below
  for (int i = 0; i < n; ++i) docs["文件" + std::to_string(i) + ".txt"] = std::string(100, 'a' + i % 26);
  WriteTree(folders.documents, docs);
  HWND main = app.Main();
  ASSERT_TRUE(ProgramSession::Tick(main, "选择框EX1"));
  HWND start = e2e::FindControl(main, "图片按钮EX7");
  e2e::Click(start);
  // This second click lands while the first run is starting; the trace check below proves it
  // started no run.
  e2e::Click(start);
  // A change of the status label shows that copying has begun.
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ControlText(main, "标签EX13") != "准备备份..."; }, 10000));
  EXPECT_FALSE(IsWindowEnabled(start));
  e2e::Click(e2e::FindControl(main, "图片按钮EX3"));
  // A predicate that is never true turns WaitUntil into a 300 ms pause.
  e2e::WaitUntil([] { return false; }, 300);
  // If the run had already finished, the checks of ignored navigation would prove nothing.
  ASSERT_EQ(app.Trace().find("PreInstallBackup finished"), std::string::npos)
      << "the run ended before the navigation was tried; give it more files";
  EXPECT_EQ(ProgramSession::Value(main, "选择夹EX1"), 3);
  // No message box may appear, because the page is busy with a backup, not a download.
  EXPECT_EQ(app.FindBoxQuietly(), nullptr);

  ASSERT_TRUE(EndsOnCatalogPage(20000)) << app.Trace();
  e2e::WaitUntil([] { return false; }, 500);
  std::string trace = app.Trace();
  // When the first and last positions of the entry agree, it occurs exactly once.
  EXPECT_EQ(trace.find("PreInstallBackup finished"), trace.rfind("PreInstallBackup finished")) << "one run only";
  EXPECT_TRUE(IsWindowEnabled(start));
  e2e::Click(e2e::FindControl(main, "图片按钮EX3"));
  // Once the run is over, the same navigation click leads to page 1.
  EXPECT_TRUE(e2e::WaitUntil([&] { return ProgramSession::Value(main, "选择夹EX1") == 1; }, 5000));
  EXPECT_EQ(ReadTree(folders.Backup(0)), docs);
}

}  // namespace
