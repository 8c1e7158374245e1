#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e_session.h"
#include "kit/draw.h"
#include "support/screen_text.h"
#include "support/test_time.h"

using namespace userdata_e2e;

namespace {

class DataWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!folders.Resolve(&why)) GTEST_SKIP() << why;
    folders.Clear();
    ASSERT_TRUE(app.Start(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override {
    if (!folders.documents.empty()) folders.Clear();
  }

  // Distinct texts of the status label, polled until `last` shows or the time runs out.
  static bool Whole(const std::string& t) {
    if (t == "准备备份" || t == "备份完成") return true;
    size_t slash = t.rfind('/');
    return slash != std::string::npos && slash + 1 < t.size() && slash > 0 &&
           std::isdigit(static_cast<unsigned char>(t[slash - 1])) &&
           t.find_first_not_of("0123456789", slash + 1) == std::string::npos;
  }
  // `label` is looked up before the run starts: a lookup walks every control, and each status
  // lasts only a file's pause.
  std::vector<std::string> RecordStatus(HWND label, const std::string& last, int timeoutMs) {
    std::vector<std::string> seen;
    if (!label) return seen;
    DWORD start = GetTickCount();
    while (static_cast<int>(GetTickCount() - start) < timeoutMs) {
      // A text read while it changes can come back cut short: a status counts only when it is
      // whole (a count "k/n", or a word of its own).
      std::string t = e2e::WindowText(label);
      if (!Whole(t)) continue;
      if (seen.empty() || seen.back() != t) seen.push_back(t);
      if (t == last) break;
      Sleep(5);
    }
    return seen;
  }

  // Waits until the status counts "prefix k/n" with k >= atLeast (a slow machine may show a
  // later file first); k, or 0 when it did not come. `status` is looked up before the run.
  static int WaitForCount(HWND status, const std::string& prefix, int n, int atLeast) {
    const std::string total = "/" + std::to_string(n);
    int at = 0;
    e2e::WaitUntil(
        [&] {
          std::string t = e2e::WindowText(status);
          if (t.rfind(prefix, 0) != 0 || t.size() <= prefix.size() + total.size() ||
              t.compare(t.size() - total.size(), total.size(), total) != 0)
            return false;
          at = std::atoi(t.c_str() + prefix.size());
          return at >= atLeast;
        },
        10000);
    return at >= atLeast ? at : 0;
  }

  UserFolders folders;
  ProgramSession app;
};

// The percent label's text as it reads on the screen (black, the plain windows' font), within
// its box; waits a moment for `want`.
std::string PercentOnScreen(HWND w, const std::string& want) {
  HWND label = e2e::FindControl(w, "透明标签1");
  std::vector<std::string> read;
  e2e::WaitUntil([&] {
    read = e2e::ReadScreenText(e2e::ShownRect(label), kit::UiFont(12), GetSysColor(COLOR_BTNTEXT), want);
    return e2e::JoinLines(read) == want;
  }, 2000);
  return e2e::ShowLines(read);
}

Tree ManyFiles(int n) {
  Tree t;
  for (int k = 0; k < n; ++k) t["文件" + std::to_string(k) + ".txt"] = std::string(100 + k, 'a' + k % 26);
  return t;
}

TEST_F(DataWindows, BackupThenRestoreRoundTripIsByteIdentical) {
  const Tree docs = {{"报告.doc", std::string("\0\x01\x02报告", 9)},
                     {"工作\\二〇一三\\计划.txt", "plan"},
                     {".隐藏的", "hidden by its dot"},
                     {"big.bin", std::string(1 << 21, 'z')}};
  const Tree favs = {{"链接\\网站.url", "[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n"}};
  const Tree desk = {{"桌面笔记.txt", "note"}, {"深\\层\\目\\录\\文件.txt", "deep"}};
  const Tree* trees[] = {&docs, &favs, &desk};
  for (int c = 0; c < 3; ++c) WriteTree(folders.User(c), *trees[c]);
  Tree desktopBefore = ReadTree(folders.desktop);  // with the program's own shortcut

  HWND w = app.OpenDataWindow(true);
  ASSERT_NE(w, nullptr);
  for (const char* box : {"选择框1", "选择框2", "选择框3"}) ASSERT_TRUE(ProgramSession::Tick(w, box));
  e2e::Click(e2e::FindControl(w, "按钮1"));
  HWND box = app.WaitForBox(30000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(e2e::ControlText(w, "透明标签2"), "备份完成");
  EXPECT_EQ(e2e::ControlText(w, "透明标签1"), "100.00%");
  EXPECT_EQ(ProgramSession::Value(w, "进度条1"), 100);
  // Read over the full bar, with the box moved off the window.
  SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(PercentOnScreen(w, "100.00%"), "100.00%");
  ProgramSession::Confirm(box);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(w); }, 5000)) << "the window closes after the box";
  EXPECT_NE(app.Trace().find("MsgBox 信息：|资料备份完成"), std::string::npos);

  EXPECT_EQ(ReadTree(folders.Backup(0)), docs);
  EXPECT_EQ(ReadTree(folders.Backup(1)), favs);
  EXPECT_EQ(ReadTree(folders.Backup(2)), desktopBefore);

  // Lose and change files, add one; the restore brings the backup back and leaves the new one.
  DeleteFileA((folders.documents + "报告.doc").c_str());
  WriteTree(folders.documents, {{"工作\\二〇一三\\计划.txt", "changed"}, {"新文件.txt", "new"}});
  EmptyFolder(folders.desktop);

  w = app.OpenDataWindow(false);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(e2e::ControlText(w, "透明标签2"), "准备恢复");
  for (const char* b : {"选择框1", "选择框2", "选择框3"}) ASSERT_TRUE(ProgramSession::Tick(w, b));
  e2e::Click(e2e::FindControl(w, "按钮1"));
  box = app.WaitForBox(30000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(e2e::ControlText(w, "透明标签2"), "恢复完成");
  ProgramSession::Confirm(box);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(w); }, 5000));
  EXPECT_NE(app.Trace().find("MsgBox 信息：|恢复备份完成"), std::string::npos);

  Tree docsAfter = docs;
  docsAfter["新文件.txt"] = "new";
  EXPECT_EQ(ReadTree(folders.documents), docsAfter);
  EXPECT_EQ(ReadTree(folders.favorites), favs);
  EXPECT_EQ(ReadTree(folders.desktop), desktopBefore);
}

TEST_F(DataWindows, AThreeFileBackupShowsEachFileInTurn) {
  // Files that take a while to copy, longer where everything is slower: each status shows for
  // its copy and the pause after it, long enough to be read.
  const size_t size = static_cast<size_t>((1 << 20) * testing_paths::TimeScale());
  WriteTree(folders.documents, {{"a.txt", std::string(size, '1')}, {"子\\b.txt", std::string(size, '2')},
                                {"子\\c.txt", std::string(size, '3')}});
  HWND w = app.OpenDataWindow(true);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(ProgramSession::Tick(w, "选择框1"));
  // The text before the click, read before the worker can change it.
  EXPECT_EQ(e2e::ControlText(w, "透明标签2"), "准备备份");
  HWND status = e2e::FindControl(w, "透明标签2"), start = e2e::FindControl(w, "按钮1");
  e2e::Click(start);
  std::vector<std::string> seen = RecordStatus(status, "备份完成", 20000);
  if (!seen.empty() && seen.front() == "准备备份") seen.erase(seen.begin());
  std::vector<std::string> want = {"当前我的文档备份1/3", "当前我的文档备份2/3", "当前我的文档备份3/3",
                                   "备份完成"};
  EXPECT_EQ(seen, want);
  HWND box = app.WaitForBox(5000);
  ASSERT_NE(box, nullptr);
  ProgramSession::Confirm(box);
}

TEST_F(DataWindows, TrayExitDuringARunStopsTheCopyBeforeTheGlobalsGo) {
  // Still copying when the exit comes, however slow the menu.
  const int n = static_cast<int>(60 * testing_paths::TimeScale());
  WriteTree(folders.documents, ManyFiles(n));
  HWND w = app.OpenDataWindow(true);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(ProgramSession::Tick(w, "选择框1"));
  HWND status = e2e::FindControl(w, "透明标签2"), start = e2e::FindControl(w, "按钮1");
  e2e::Click(start);
  ASSERT_GT(WaitForCount(status, "当前我的文档备份", n, 5), 0);
  HWND tray = e2e::FindControl(app.Main(), "托盘图标");
  ASSERT_NE(tray, nullptr);
  PostMessageA(tray, WM_APP + 0x41, 1, WM_RBUTTONUP);
  ASSERT_TRUE(e2e::WaitUntil([&] { return app.Trace().find("PopupMenu ") != std::string::npos; }, 5000));
  e2e::WaitUntil([] { return false; }, 300);
  e2e::PressKey(app.Main(), VK_UP);  // the last item, "退出程序"
  e2e::PressKey(app.Main(), VK_RETURN);
  DWORD code = 99;
  ASSERT_TRUE(app.App().WaitExit(10000, &code)) << app.Trace();
  EXPECT_EQ(code, 0u) << "no crash in the clean-up while the worker was copying";
  std::string trace = app.Trace();
  EXPECT_NE(trace.find("DataBackup stopped"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("DataBackup finished"), std::string::npos) << trace;
  EXPECT_LT(trace.find("DataBackup stopped"), trace.find("FreeGlobals")) << trace;
  int partial = 0;
  CountFiles(folders.Backup(0), &partial);
  EXPECT_EQ(partial, 0);
}

TEST_F(DataWindows, ClosingDuringARunStopsAtOnceWithoutABox) {
  // Still copying when the close comes; up to 3 more files while it arrives. As many times
  // more where everything is that much slower.
  const double scale = testing_paths::TimeScale();
  const int n = static_cast<int>(60 * scale), slack = static_cast<int>(3 * scale);
  WriteTree(folders.documents, ManyFiles(n));
  HWND w = app.OpenDataWindow(true);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(ProgramSession::Tick(w, "选择框1"));
  HWND status = e2e::FindControl(w, "透明标签2"), start = e2e::FindControl(w, "按钮1");
  e2e::Click(start);
  const int at = WaitForCount(status, "当前我的文档备份", n, 5);
  ASSERT_GT(at, 0);
  PostMessageA(w, WM_CLOSE, 0, 0);
  // Wine alone may take 2 s to take a window down where no window manager answers; that the
  // run stopped at once shows in the files below.
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(w); }, 4000)) << "closes";
  int copied = CountFiles(folders.Backup(0));
  Sleep(1500);
  EXPECT_EQ(app.FindBoxQuietly(), nullptr) << "no completion box";
  int partial = 0;
  EXPECT_EQ(CountFiles(folders.Backup(0), &partial), copied) << "no file copied after the close";
  EXPECT_LE(copied, at + slack) << "stopped at the close, " << at << " files in";
  EXPECT_EQ(partial, 0);
  std::string trace = app.Trace();
  EXPECT_NE(trace.find("DataBackup stopped"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("DataBackup finished"), std::string::npos) << trace;

  // Opened again: a fresh window, and a new run copies everything.
  w = app.OpenDataWindow(true);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(e2e::ControlText(w, "透明标签2"), "准备备份");
  EXPECT_EQ(e2e::ControlText(w, "透明标签1"), "0%");
  EXPECT_EQ(ProgramSession::Value(w, "选择框1"), 0);
  ASSERT_TRUE(ProgramSession::Tick(w, "选择框1"));
  e2e::Click(e2e::FindControl(w, "按钮1"));
  HWND box = app.WaitForBox(30000);
  ASSERT_NE(box, nullptr);
  ProgramSession::Confirm(box);
  EXPECT_EQ(CountFiles(folders.Backup(0)), n);
}

TEST_F(DataWindows, EscClosesOnlyTheRestoreWindowAndEndsItsRun) {
  HWND w = app.OpenDataWindow(true);
  ASSERT_NE(w, nullptr);
  e2e::PressKey(w, VK_ESCAPE);
  Sleep(700);
  EXPECT_TRUE(IsWindow(w)) << "Esc does nothing in 备份资料";
  PostMessageA(w, WM_CLOSE, 0, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(w); }, 3000));

  // 40 files, and up to 3 more copied while the Esc arrives; as many times more where
  // everything is that much slower.
  const double scale = testing_paths::TimeScale();
  const int n = static_cast<int>(40 * scale), slack = static_cast<int>(3 * scale);
  WriteTree(folders.Backup(2), ManyFiles(n));
  w = app.OpenDataWindow(false);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(ProgramSession::Tick(w, "选择框3"));
  HWND status = e2e::FindControl(w, "透明标签2"), start = e2e::FindControl(w, "按钮1");
  e2e::Click(start);
  // The Esc comes once the third file (or a later one, on a slow machine) is under way.
  const int at = WaitForCount(status, "当前系统桌面恢复", n, 3);
  ASSERT_GT(at, 0);
  e2e::PressKey(w, VK_ESCAPE);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(w); }, 4000)) << "Esc closes 恢复资料";
  int restored = CountFiles(folders.desktop);
  Sleep(1000);
  EXPECT_EQ(CountFiles(folders.desktop), restored);
  EXPECT_LE(restored, 1 + at + slack) << "the shortcut and the files before the Esc (at " << at << "/" << n << ")";
  EXPECT_EQ(app.FindBoxQuietly(), nullptr);
  EXPECT_NE(app.Trace().find("DataRestore stopped"), std::string::npos);
}

TEST_F(DataWindows, BoxesCountWhenTheirCategoryComesUp) {
  // Still copying My Documents when the ticks change, however slow the clicks.
  const int n = static_cast<int>(12 * testing_paths::TimeScale());
  WriteTree(folders.documents, ManyFiles(n));
  WriteTree(folders.favorites, {{"收藏.url", "fav"}});
  HWND w = app.OpenDataWindow(true);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(ProgramSession::Tick(w, "选择框1"));
  ASSERT_TRUE(ProgramSession::Tick(w, "选择框2"));
  HWND status = e2e::FindControl(w, "透明标签2"), start = e2e::FindControl(w, "按钮1");
  e2e::Click(start);
  ASSERT_GT(WaitForCount(status, "当前我的文档备份", n, 2), 0);
  // While My Documents is copied: the Desktop is added, Favorites taken out.
  ASSERT_TRUE(ProgramSession::Tick(w, "选择框3"));
  e2e::Click(e2e::FindControl(w, "选择框2"));
  HWND box = app.WaitForBox(20000);
  ASSERT_NE(box, nullptr);
  ProgramSession::Confirm(box);
  EXPECT_EQ(CountFiles(folders.Backup(0)), n);
  EXPECT_EQ(CountFiles(folders.Backup(1)), 0);
  EXPECT_EQ(ReadTree(folders.Backup(2)), ReadTree(folders.desktop));
}

// The percent lies over the bar and reads whole, from "0%" to "100.00%", in both windows.
TEST_F(DataWindows, ThePercentReadsWholeOverTheBar) {
  for (bool backup : {true, false}) {
    SCOPED_TRACE(backup ? "备份资料" : "恢复资料");
    HWND w = app.OpenDataWindow(backup);
    ASSERT_NE(w, nullptr);
    HWND label = e2e::FindControl(w, "透明标签1");
    RECT shown = e2e::ShownRect(label), bar, over;
    GetWindowRect(e2e::FindControl(w, "进度条1"), &bar);
    EXPECT_TRUE(IntersectRect(&over, &shown, &bar) && EqualRect(&over, &shown)) << "the percent lies over the bar";
    for (const char* percent : {"0%", "1.00%", "8.33%", "33.33%", "60.00%", "66.67%", "99.99%", "100.00%"}) {
      SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(percent));
      EXPECT_EQ(PercentOnScreen(w, percent), percent);
    }
    PostMessageA(w, WM_CLOSE, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(w); }, 5000));
  }
}

TEST_F(DataWindows, NothingTickedEndsAtOnceWithTheCompletionBox) {
  HWND w = app.OpenDataWindow(true);
  ASSERT_NE(w, nullptr);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 335);
  EXPECT_EQ(r.bottom - r.top, 340);
  EXPECT_EQ(e2e::ControlText(w, "按钮1"), "开始备份");
  e2e::Click(e2e::FindControl(w, "按钮1"));
  HWND box = app.WaitForBox(3000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(e2e::ControlText(w, "透明标签2"), "备份完成");
  EXPECT_EQ(e2e::ControlText(w, "透明标签1"), "0%");
  EXPECT_EQ(ProgramSession::Value(w, "进度条1"), 0);
  ProgramSession::Confirm(box);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(w); }, 5000));
}

}  // namespace
