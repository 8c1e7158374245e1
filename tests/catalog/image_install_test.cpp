/*
 * Tests the catalog install. A cell click or StartSelectedSystemInstall reads the selected
 * section, then either refuses it or starts a download task, polls that task through the page's
 * timer and opens the reboot prompt. FakePage and FakeTasks record what the install does to the
 * page and to the task engine; SetUp registers them and TearDown removes them. SetUp also loads
 * nine sections from a config.ini in a fresh D:\image_install. The tests read the poll results
 * right after StartSelectedSystemInstall returns, so that call has to run until the polling ends.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/catalog/catalog_file.h"
#include "app/catalog/catalog_refresh.h"
#include "app/catalog/download_page_view.h"
#include "app/catalog/image_install.h"
#include "app/catalog/image_task.h"
#include "app/globals.h"
#include "support/test_paths.h"

namespace {

namespace tp = testing_paths;
using Texts = std::vector<std::string>;

// Page 5 as the install leaves it. Its timer is a real thread timer, ticking faster than
// the period it reports so that a download of a few polls takes a fraction of a second.
class FakePage : public DownloadPageView {
 public:
  std::string name, path, total, speed, done, percent;
  // bar starts at -1 so a test can tell it was never set. The plain fields hold the last value,
  // while percents and bars keep every value in order.
  int bar = -1, period = 0, prompts = 0, pageShown = 0;
  Texts balloons, messages, percents;
  std::vector<int> bars;

  void ShowDownloadPage() override { ++pageShown; }
  void ShowBalloon(const std::string& t) override { balloons.push_back(t); }
  void SetSystemName(const std::string& t) override { name = t; }
  void SetSavePath(const std::string& t) override { path = t; }
  void SetTotalSize(const std::string& t) override { total = t; }
  void SetSpeed(const std::string& t) override { speed = t; }
  void SetDownloaded(const std::string& t) override { done = t; }
  void SetPercent(const std::string& t) override { percent = t; percents.push_back(t); }
  void SetProgress(int p) override { bar = p; bars.push_back(p); }
  // Records the period, but the timer ticks every 20 ms whatever ms is; only 0 stops it. A
  // windowless thread timer fires only while this thread dispatches messages.
  void SetTimerPeriod(int ms) override {
    if (timer_) KillTimer(nullptr, timer_);
    timer_ = 0;
    period = ms;
    if (ms) timer_ = SetTimer(nullptr, 0, 20, Tick);
  }
  int TimerPeriod() override { return period; }
  void ShowMessage(const std::string& t) override { messages.push_back(t); }
  void OpenRebootPrompt() override { ++prompts; }
  // Stops the timer so that Tick cannot run after the page is gone.
  ~FakePage() override { SetTimerPeriod(0); }

 private:
  // Each tick runs the program's poll handler once, which queries the task and updates this page.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { OnDownloadProgressTimer(); }
  UINT_PTR timer_ = 0;
};

// A task that answers its polls from a script; the last answer repeats.
class FakeTasks : public ImageTaskClient {
 public:
  std::vector<TaskProgress> polls;
  std::vector<bool> queryFails;
  int startResult = 1, created = 0, queries = 0;
  Texts createArgs;
  std::vector<int> busyDuringPolls;

  int Create(const std::string& url, const std::string& file, const std::string& dir) override {
    ++created;
    createArgs = {url, file, dir};
    return 77;
  }
  int Start(int handle) override { return handle == 77 ? startResult : 0; }
  // Query i answers with polls[i], or with the last entry once i passes the end. If queryFails[i]
  // is true or the handle is not 77, it leaves *p untouched. For example, with four polls the
  // sixth query gets polls[3].
  void Query(int handle, TaskProgress* p) override {
    size_t i = static_cast<size_t>(queries++);
    // Records BusyState at every poll, before any early return, so a test can see the state the
    // install keeps while polling.
    busyDuringPolls.push_back(static_cast<int>(BusyState));
    if (handle != 77) return;
    if (i < queryFails.size() && queryFails[i]) return;
    if (!polls.empty()) *p = polls[i < polls.size() ? i : polls.size() - 1];
  }
};

// Only the status, percent and error vary; the size, downloaded and speed texts are fixed so the
// page labels can be checked.
TaskProgress Poll(const char* status, float percent, const char* error = "") {
  TaskProgress p;
  p.status = status;
  p.error = error;
  p.totalSize = "3.2GB";
  p.downloaded = "1.1GB";
  p.speed = "1.50MB/S";
  p.percent = percent;
  return p;
}

// With the data directory D:\image_install (D: is disk 1 partition 2, C: partition 1), the
// reinstall line is 78 bytes besides the section name: 49 letters make 127, 50 make 128.
const std::string kName49(49, 'n');
const std::string kName50(50, 'n');

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A short folder on the test prefix's D:, as the program's own: the Ghost line that the
    // install checks holds the folder's path.
    dir = "D:\\image_install";
    tp::RemoveTree(dir);
    CreateDirectoryA(dir.c_str(), nullptr);
    *DataDirectory = dir;
    *ProductName = "Tolvrik一键重装系统";
    BusyState = 0;
    DownloadTaskHandle = 0;
    SetDownloadPageView(&page);
    SetImageTaskClient(&tasks);
    // The list names nine sections: w7 is complete, nohttp and kName49 lack http, nolinkr lacks
    // linkr, and the rest exercise the name checks.
    tp::WriteFileBytes(dir + "\\config.ini",
                       "[list]\r\nlist=w7|nohttp|nolinkr|..\\evil|深度版|誠信Win7|東方Win7|" + kName49 + "|" + kName50 + "\r\n"
                       "[w7]\r\nname=Windows 7 旗舰版\r\nhttp=http://h/w7.gho\r\nlinkr=x\r\n"
                       "[nohttp]\r\nname=无地址\r\nlinkr=x\r\n"
                       "[nolinkr]\r\nname=无解析\r\nhttp=http://h/n.gho\r\n"
                       "[..\\evil]\r\nname=坏\r\nhttp=http://h/e.gho\r\nlinkr=x\r\n"
                       "[深度版]\r\nname=深度\r\nhttp=http://h/j.gho\r\nlinkr=x\r\n"
                       "[誠信Win7]\r\nname=誠信\r\nhttp=http://h/c.gho\r\nlinkr=x\r\n"
                       "[東方Win7]\r\nname=東方\r\nhttp=http://h/d.gho\r\nlinkr=x\r\n"
                       "[" + kName49 + "]\r\nname=长名\r\nlinkr=x\r\n"
                       "[" + kName50 + "]\r\nname=更长\r\nhttp=http://h/l.gho\r\nlinkr=x\r\n");
    ReplaceCatalogSections(SplitSectionList(ReadSectionList(dir + "\\config.ini")));
  }
  // Detaches the fakes so that no global points at this fixture's page or tasks after the fixture
  // is destroyed.
  void TearDown() override {
    SetDownloadPageView(nullptr);
    SetImageTaskClient(nullptr);
    BusyState = 0;
  }
  std::string dir;
  FakePage page;
  FakeTasks tasks;
};

// Columns 1 to 3, row 0 and row 10 do nothing. Only column 4 of row 1 selects w7, shows the page
// and the balloon, and fills in the name and path. startResult 0 keeps the task from starting.
TEST_F(InstallTest, OnlyColumnFourOfAListedRowInstalls) {
  for (int column : {1, 2, 3}) OnCatalogCellButtonClicked(1, column);
  OnCatalogCellButtonClicked(0, 4);
  OnCatalogCellButtonClicked(10, 4);  // past the nine listed rows
  EXPECT_EQ(page.pageShown, 0);
  EXPECT_TRUE(page.balloons.empty());
  EXPECT_EQ(tasks.created, 0);

  tasks.startResult = 0;
  OnCatalogCellButtonClicked(1, 4);
  EXPECT_EQ(*SelectedSection, "w7");
  EXPECT_EQ(page.pageShown, 1);
  EXPECT_EQ(page.balloons, (Texts{"   Tolvrik一键重装系统\r\n\r\n接下来的过程无需您的干预\r\n下载完成后会自动重启和安装\r\n您可以点击最小化到后台运行"}));
  EXPECT_EQ(page.name, "Windows 7 旗舰版");
  EXPECT_EQ(page.path, dir + "\\w7.gho");
}

TEST_F(InstallTest, DownloadIsPolledUntilCompleteThenThePromptOpens) {
  tasks.polls = {Poll("下载", 7.5f), Poll("下载", 99.996f), Poll(" 完成", 100), Poll("完成", 100)};
  tasks.queryFails = {false, false, false, false};
  *SelectedSection = "w7";
  StartSelectedSystemInstall();
  EXPECT_EQ(tasks.createArgs, (Texts{"http://h/w7.gho", "w7.gho", dir}));
  EXPECT_EQ(DownloadTaskHandle, 77);
  EXPECT_EQ(tasks.queries, 4);  // " 完成" with a blank does not end the wait
  EXPECT_EQ(page.percents, (Texts{"7.50%", "100.00%", "100.00%", "100.00%"}));
  // The bar truncates where the text rounds: 99.996 reads 100.00% but 99.
  EXPECT_EQ(page.bars, (std::vector<int>{7, 99, 100, 100}));
  EXPECT_EQ(page.total, "3.2GB");
  EXPECT_EQ(page.speed, "1.50MB/S");
  EXPECT_EQ(page.done, "1.1GB");
  // BusyState is 2 at every poll and back to 0 once the download completes.
  EXPECT_EQ(tasks.busyDuringPolls, (std::vector<int>{2, 2, 2, 2}));
  EXPECT_EQ(BusyState, 0);
  EXPECT_EQ(page.period, 0);
  EXPECT_EQ(page.prompts, 1);
  EXPECT_TRUE(page.messages.empty());
}

// The failed second query leaves a default TaskProgress, which shows as 0.00% and 0; the third
// query still completes the download.
TEST_F(InstallTest, AFailedQueryShowsEmptyValuesAndPollingGoesOn) {
  tasks.polls = {Poll("下载", 50), Poll("下载", 50), Poll("完成", 100)};
  tasks.queryFails = {false, true, false};
  *SelectedSection = "w7";
  StartSelectedSystemInstall();
  ASSERT_EQ(page.percents.size(), 3u);
  EXPECT_EQ(page.percents[1], "0.00%");
  EXPECT_EQ(page.bars[1], 0);
  EXPECT_EQ(page.prompts, 1);
}

// An error status ends polling after the second query and puts the task's error text into the
// single message.
TEST_F(InstallTest, AFailedTaskStopsWithItsMessageAndNoPrompt) {
  tasks.polls = {Poll("下载", 20), Poll("错误", 20, "任务超时")};
  *SelectedSection = "w7";
  StartSelectedSystemInstall();
  EXPECT_EQ(tasks.queries, 2);
  EXPECT_EQ(page.period, 0);
  EXPECT_EQ(BusyState, 0);
  EXPECT_EQ(page.prompts, 0);
  ASSERT_EQ(page.messages.size(), 1u);
  EXPECT_NE(page.messages[0].find("任务超时"), std::string::npos);
}

// busyAfter 5 means BusyState keeps its preset value, so refused names stop before the install
// changes it, while missing addresses end with 0.
TEST_F(InstallTest, StopsBeforeAnyTask) {
  struct Case {
    const char* section;
    std::string message;  // "" : none
    int busyAfter;
  } cases[] = {
      {"nohttp", "获取系统下载地址失败！重启软件重试！", 0},
      {"nolinkr", "获取系统解析网址地址失败！重启软件重试！", 0},
      {"..\\evil", "系统名称含有不允许的字符，已拒绝下载和安装！", 5},  // refused before anything is touched
      // DOS after the restart would split these names (誠 = D5 5C, 東 = 96 7C)
      {"誠信Win7", "系统名称含有不允许的字符，已拒绝下载和安装！", 5},
      {"東方Win7", "系统名称含有不允许的字符，已拒绝下载和安装！", 5},
      // a line that DOS would cut is refused before the download; one just at the limit goes on
      {kName50.c_str(),
       "系统名称或数据目录的路径太长：重启后要执行的 Ghost 命令有 128 个字节，而 DOS 最多只能执行 127 个字节，Ghost "
       "将无法运行。已拒绝下载和安装！请选择名称较短的系统。",
       5},
      {kName49.c_str(), "获取系统下载地址失败！重启软件重试！", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    page = FakePage();
    BusyState = 5;  // a value the install would have to overwrite
    *SelectedSection = c.section;
    StartSelectedSystemInstall();
    EXPECT_EQ(page.messages, (Texts{c.message}));
    EXPECT_EQ(BusyState, c.busyAfter);
    EXPECT_EQ(tasks.created, 0);
    EXPECT_EQ(page.prompts, 0);
  }
  // dir + \..\evil.gho resolves to D:\evil.gho, beside the data folder.
  EXPECT_FALSE(tp::FileExists(dir + "\\..\\evil.gho"));
}

// A failed Start ends after one Create, with no query and no message, and leaves BusyState at 0.
TEST_F(InstallTest, ATaskThatDoesNotStartEndsQuietly) {
  tasks.startResult = 0;
  *SelectedSection = "深度版";  // Chinese names are accepted unless DOS would split them
  StartSelectedSystemInstall();
  EXPECT_EQ(tasks.created, 1);
  EXPECT_EQ(tasks.createArgs[1], "深度版.gho");
  EXPECT_EQ(tasks.queries, 0);
  EXPECT_TRUE(page.messages.empty());
  EXPECT_EQ(BusyState, 0);
  EXPECT_EQ(page.prompts, 0);
}

// A non-empty image opens the prompt with the bar at 100 and no task; the four labels keep their
// preset text, so none of them is written on this path.
TEST_F(InstallTest, AnExistingImageOpensThePromptAtOnce) {
  tp::WriteFileBytes(dir + "\\w7.gho", "image");
  page.total = page.speed = page.done = page.percent = "before";
  BusyState = 0;
  *SelectedSection = "w7";
  StartSelectedSystemInstall();
  EXPECT_EQ(page.bar, 100);
  EXPECT_EQ(page.prompts, 1);
  EXPECT_EQ(tasks.created, 0);
  EXPECT_EQ(BusyState, 0);
  EXPECT_EQ(page.total + page.speed + page.done + page.percent, "beforebeforebeforebefore");
}

TEST_F(InstallTest, OnlyANonEmptyRegularFileIsAnImageAlreadyThere) {
  ASSERT_TRUE(tp::WriteFileBytes(dir + "\\full.gho", "image"));
  ASSERT_TRUE(tp::WriteFileBytes(dir + "\\empty.gho", ""));
  ASSERT_TRUE(CreateDirectoryA((dir + "\\folder.gho").c_str(), nullptr));
  struct Case {
    const char* file;
    bool present;
  } cases[] = {
      {"full.gho", true}, {"empty.gho", false}, {"folder.gho", false},
      {"missing.gho", false}, {"nul.gho", false}, {"con.gho", false}, {"NUL", false},
  };
  // Only full.gho counts: an empty file, a folder, a missing file and the device names nul and con
  // all read as absent.
  for (const Case& c : cases) EXPECT_EQ(IsPresentImage(dir + "\\" + c.file), c.present) << c.file;

  // An empty file left where the image belongs is downloaded, not deployed.
  ASSERT_TRUE(tp::WriteFileBytes(dir + "\\w7.gho", ""));
  tasks.startResult = 0;
  *SelectedSection = "w7";
  StartSelectedSystemInstall();
  EXPECT_EQ(page.prompts, 0);
  EXPECT_EQ(tasks.created, 1);
}

TEST(PercentText, TwoDecimalsHalvesAwayFromZero) {
  // Rounding cases: 12.345 gives 12.35, 0.006 gives 0.01, 0.004 gives 0.00, and 99.996 rounds up
  // to 100.00.
  struct Case {
    float percent;
    const char* text;
  } cases[] = {{0, "0.00%"}, {7.5f, "7.50%"}, {100, "100.00%"}, {99.996f, "100.00%"},
               {12.345f, "12.35%"}, {33.333f, "33.33%"}, {0.004f, "0.00%"}, {0.006f, "0.01%"}};
  for (const Case& c : cases) EXPECT_EQ(PercentText(c.percent), c.text) << c.percent;
}

}  // namespace
