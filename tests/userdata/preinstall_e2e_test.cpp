#include <gtest/gtest.h>

#include "e2e_session.h"

using namespace userdata_e2e;

namespace {

class PreInstallPage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!folders.Resolve(&why)) GTEST_SKIP() << why;
    folders.Clear();
    ASSERT_TRUE(app.Start(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    app.ShowPage(3);
    ASSERT_TRUE(e2e::WaitUntil([&] { return ProgramSession::Value(app.Main(), "选择夹EX1") == 3; }, 5000));
  }
  void TearDown() override {
    if (!folders.documents.empty()) folders.Clear();
  }
  // The run has ended on the catalog page and the catalog refresh has been called.
  bool EndsOnCatalogPage(int timeoutMs) {
    return e2e::WaitUntil(
        [&] {
          std::string t = app.Trace();
          return ProgramSession::Value(app.Main(), "选择夹EX1") == 4 && t.find("RefreshSystemCatalog") != std::string::npos;
        },
        timeoutMs);
  }

  UserFolders folders;
  ProgramSession app;
};

TEST_F(PreInstallPage, TickedFoldersAreCopiedThenTheCatalogPageRefreshes) {
  const Tree docs = {{"简历.doc", "cv"}, {"照片\\家.jpg", std::string(5000, '\x7f')}};
  WriteTree(folders.documents, docs);
  WriteTree(folders.favorites, {{"not ticked.url", "x"}});
  HWND main = app.Main();
  ASSERT_TRUE(ProgramSession::Tick(main, "选择框EX1"));
  ASSERT_TRUE(ProgramSession::Tick(main, "选择框EX3"));
  e2e::Click(e2e::FindControl(main, "图片按钮EX7"));
  ASSERT_TRUE(EndsOnCatalogPage(20000)) << app.Trace();

  EXPECT_EQ(ReadTree(folders.Backup(0)), docs);
  EXPECT_EQ(CountFiles(folders.Backup(1)), 0) << "an unticked category is skipped";
  EXPECT_EQ(ReadTree(folders.Backup(2)), ReadTree(folders.desktop));
  // Page 3 keeps the display of the last file: the desktop holds the program's shortcut only.
  EXPECT_EQ(e2e::ControlText(main, "标签EX13"), "当前系统桌面备份1/1");
  EXPECT_EQ(e2e::ControlText(main, "标签EX14"), "100.00%");
  EXPECT_EQ(ProgramSession::Value(main, "进度条EX4"), 100);
  std::string trace = app.Trace();
  EXPECT_LT(trace.find("PreInstallBackup finished"), trace.find("RefreshSystemCatalog")) << trace;
}

TEST_F(PreInstallPage, NothingTickedGoesStraightToTheCatalogPage) {
  HWND main = app.Main();
  DWORD t0 = GetTickCount();
  e2e::Click(e2e::FindControl(main, "图片按钮EX7"));
  ASSERT_TRUE(EndsOnCatalogPage(5000)) << app.Trace();
  EXPECT_LT(GetTickCount() - t0, 3000u);
  EXPECT_EQ(e2e::ControlText(main, "标签EX13"), "准备备份...");
  EXPECT_EQ(e2e::ControlText(main, "标签EX14"), "0%");
  EXPECT_EQ(ProgramSession::Value(main, "进度条EX4"), 0);
}

}  // namespace
