// The check rows of pages 2 and 6 against a recording view and fake services.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "app/carried_components.h"
#include "app/checks/check_handlers.h"
#include "app/checks/check_services.h"
#include "app/globals.h"
#include "recording_view.h"

using checks::CheckPage;
using checks::StatusIcon;
using checks_test::Entries;
using checks_test::FakeWorld;
using checks_test::RecordingView;

namespace {

// Drives the page 2 checks (three rows, from OnStartCheckClicked) and the page 6 checks (two rows,
// from OnToolsTabClicked) against RecordingView objects and FakeServices. Both log every call, in
// order, into one shared list. Bench binds both views and the fakes for one test and undoes this
// when it goes. Tests then assert on the final row states, on the order of log entries, and on
// onWait, which runs inside every fake wait as a click handled during a real wait would. The cases
// cover the failure table, the stepwise pacing, the reset between runs, the busy guard, a page
// unbound mid-run, and waiting for the carried files. kRedText is 255 as a COLORREF (0x00BBGGRR),
// which is pure red. kGreyText 0x808080 is logged in decimal as 8421504.
const unsigned kGreyText = 0x808080, kRedText = 255;
const CheckPage P2 = CheckPage::Reinstall, P6 = CheckPage::Tools;
const char kOneDrive[] = "软件不支持单分区，请将硬盘分为2个以上分区在使用。";
const char kNotAdmin[] = "当前用户管理权限太低，请以管理员方式运行！";
const char kInitFailed[] = "初始化云加速组件失败！重启软件重试!";
const char kBusyDownloading[] = "正在下载系统，无法操作！";
// The captions are written into the rows before a run, so a row the run never reaches can be seen
// to keep its old text: the reset touches colour, bar and icon but not text.
const char* const kCaptions[] = {"检测基础运行环境", "检测软件安装环境", "检测网络联通状态"};

// Both pages bound to recording views, the services faked; undone when it goes.
struct Bench {
  std::vector<std::string> log;
  FakeWorld world;
  std::function<void()> onWait;
  // The tags "p2" and "p6" start each view's log entries, so one page's calls can be told apart
  // from the other's.
  RecordingView page2{3, &log, "p2"}, page6{2, &log, "p6"};

  Bench() {
    BusyState = 0;
    // Cleared so the later check that FixedDriveList equals the world's drives proves the run
    // stored the list, rather than a list left from an earlier test.
    FixedDriveList->clear();
    // onWait is passed by address, so assigning b.onWait after construction still takes effect
    // inside the fakes' waits.
    checks::SetCheckServices(checks_test::FakeServices(&world, &log, &onWait));
    checks::SetCheckPageView(P2, &page2);
    checks::SetCheckPageView(P6, &page6);
    for (int r = 0; r < 3; ++r) page2.rows[r].text = kCaptions[r];
    for (int r = 0; r < 2; ++r) page6.rows[r].text = kCaptions[r];
  }
  ~Bench() {
    // Unbinding comes first, before the member views are destroyed, so no handler keeps a pointer
    // to them.
    checks::SetCheckPageView(P2, nullptr);
    checks::SetCheckPageView(P6, nullptr);
    checks::SetCheckServices(checks::DefaultCheckServices());
    BusyState = 0;
  }
  void Run(CheckPage page) {
    if (page == P2) OnStartCheckClicked();
    else OnToolsTabClicked();
  }
  RecordingView& View(CheckPage page) { return page == P2 ? page2 : page6; }
  int WaitTotal() const {
    int total = 0;
    // Entries strips the "wait " prefix, leaving the millisecond count for stoi; for example, 8 x
    // "200" gives 1600.
    for (const std::string& ms : Entries(log, "wait ")) total += std::stoi(ms);
    return total;
  }
};

// One row of the outcome table. `text` and `bar` are what the failing row must show; with failRow
// -1 they are unused except that every row must end at 100.
struct Outcome {
  const char* name;
  CheckPage page;
  void (*setup)(FakeWorld&);
  int failRow;  // -1: the run passes
  const char* text;
  int bar;
};

// The expected bar is the position the failing row reached before its test ran. Hardware bars go
// 0, 12, 25, 37, 50, ... after each text. The drive query follows the fifth text, after bar 50, so
// a single drive stops at 50. The admin query follows the eighth text, after bar 87. A missing
// first component stops at 0, the third at 16, and the twelfth at 91. The engine starts after the
// fifth network text, after bar 66. An admin answer of 2 fails like 0, and both zero drives and
// three drives pass.
TEST(CheckRows, OutcomesOfBothPages) {
  const Outcome cases[] = {
      {"one fixed drive", P2, [](FakeWorld& w) { w.drives = {"C:"}; }, 0, kOneDrive, 50},
      {"one fixed drive", P6, [](FakeWorld& w) { w.drives = {"D:"}; }, 0, kOneDrive, 50},
      {"not an administrator", P2, [](FakeWorld& w) { w.admin = 0; }, 0, kNotAdmin, 87},
      {"not an administrator", P6, [](FakeWorld& w) { w.admin = 0; }, 0, kNotAdmin, 87},
      {"administrator test answers 2", P2, [](FakeWorld& w) { w.admin = 2; }, 0, kNotAdmin, 87},
      {"xldl.dll missing, a copy in download", P2,
       [](FakeWorld& w) { w.missing = {"C:\\qrx\\xldl.dll"}; }, 1,
       "缺少组件xldl.dll,请重启软件！", 0},
      {"items 3 and 7 missing", P2,
       [](FakeWorld& w) {
         // The first item is also missing only because the world lists it; here it is found, and
         // the search goes on to item 2 before failing at item 3.
         w.missing = {"C:\\qrx\\download\\dl_peer_id.dll", "C:\\qrx\\download\\minizip.dll"};
       },
       1, "缺少组件dl_peer_id.dll,请重启软件！", 16},
      {"last item missing", P2,
       [](FakeWorld& w) { w.missing = {"C:\\qrx\\download\\zlib1.dll"}; }, 1,
       "缺少组件zlib1.dll,请重启软件！", 91},
      {"engine start fails", P2, [](FakeWorld& w) { w.engineInit = 0; }, 2, kInitFailed, 66},
      {"no fixed drive at all", P2, [](FakeWorld& w) { w.drives = {}; }, -1, "", 100},
      {"no fixed drive at all", P6, [](FakeWorld& w) { w.drives = {}; }, -1, "", 100},
      {"three fixed drives", P2, [](FakeWorld& w) { w.drives = {"C:", "D:", "Z:"}; }, -1, "", 100},
      {"three fixed drives", P6, [](FakeWorld& w) { w.drives = {"C:", "D:", "Z:"}; }, -1, "", 100},
  };
  for (const Outcome& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.page == P2 ? " (page 2)" : " (page 6)"));
    Bench b;
    c.setup(b.world);
    RecordingView& v = b.View(c.page);
    b.Run(c.page);

    // Every run, passing or failing, must leave the program idle.
    EXPECT_EQ(BusyState, 0);
    // The list is stored whatever it holds, including an empty one and in runs that fail later.
    EXPECT_EQ(*FixedDriveList, b.world.drives) << "stage 5 stores the list it was given";
    // In a passing run every row counts as passed; otherwise only the rows before the failing one
    // do.
    const int passed = c.failRow < 0 ? v.RowCount() : c.failRow;
    for (int r = 0; r < v.RowCount(); ++r) {
      SCOPED_TRACE("row " + std::to_string(r));
      if (r < passed) {
        EXPECT_EQ(v.rows[r].icon, StatusIcon::Ok);
        EXPECT_EQ(v.rows[r].bar, 100);
        EXPECT_EQ(v.rows[r].colour, kGreyText);
      } else if (r == c.failRow) {
        EXPECT_EQ(v.rows[r].icon, StatusIcon::Error);
        EXPECT_EQ(v.rows[r].colour, kRedText);
        EXPECT_EQ(v.rows[r].text, c.text);
        EXPECT_EQ(v.rows[r].bar, c.bar);
      } else {  // not reached: as the reset left it, with its old text
        EXPECT_EQ(v.rows[r].icon, StatusIcon::Pending);
        EXPECT_EQ(v.rows[r].bar, 0);
        EXPECT_EQ(v.rows[r].colour, kGreyText);
        EXPECT_EQ(v.rows[r].text, kCaptions[r]);
      }
    }
    EXPECT_EQ(v.nextEnabled, c.failRow < 0);
    if (c.failRow >= 0) {
      // The failure text is the run's last act: no later stage, row or test runs.
      EXPECT_EQ(b.log.back(), v.tag + " text" + std::to_string(c.failRow) + " " + c.text);
    }
  }
}

// The existence queries stop at dl_peer_id.dll, so minizip.dll, which is also missing, is never
// asked for, and the engine is never started.
TEST(CheckRows, ComponentSearchStopsAtTheFirstMissingItem) {
  Bench b;
  b.world.missing = {"C:\\qrx\\download\\dl_peer_id.dll", "C:\\qrx\\download\\minizip.dll"};
  b.Run(P2);
  EXPECT_EQ(Entries(b.log, "exists "),
            (std::vector<std::string>{"C:\\qrx\\xldl.dll", "C:\\qrx\\download\\atl71.dll",
                                      "C:\\qrx\\download\\dl_peer_id.dll"}));
  EXPECT_TRUE(Entries(b.log, "init").empty());
}

// onWait records BusyState inside every wait of a full page 2 pass, and the log is then checked
// section by section.
TEST(CheckRows, FullPassOfPage2StepByStep) {
  Bench b;
  std::vector<int> busyDuringWaits;
  b.onWait = [&] { busyDuringWaits.push_back(static_cast<int>(BusyState)); };
  b.Run(P2);

  // Reset, then the hardware row: wait first, then the text, then the bar.
  const std::vector<std::string> head(b.log.begin(), b.log.begin() + 17);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "p2 show", "p2 colour0 8421504", "p2 colour1 8421504", "p2 colour2 8421504",
                      "p2 bar0 0", "p2 bar1 0", "p2 bar2 0", "p2 icon0 pending", "p2 icon1 pending",
                      "p2 icon2 pending", "p2 next off", "p2 icon0 loading", "worker reinstall",
                      "wait 200", "p2 text0 正在检测内存使用情况...", "p2 bar0 12", "wait 200"}));
  EXPECT_EQ(Entries(b.log, "p2 text0 "),
            (std::vector<std::string>{"正在检测内存使用情况...", "正在检测主板类型..",
                                      "正在检测cpu类型..", "正在检测显示器分辨率..",
                                      "正在检测硬盘状态..", "正在检测驱动程序安装情况..",
                                      "正在检测网卡信息..", "正在检测管理权限...", "硬件检测已通过."}));
  EXPECT_EQ(Entries(b.log, "p2 bar0 "),
            (std::vector<std::string>{"0", "12", "25", "37", "50", "62", "75", "87", "100"}));
  // Index of the first matching entry; it equals log.size() when none matches.
  auto at = [&](const std::string& e) { return std::find(b.log.begin(), b.log.end(), e) - b.log.begin(); };
  // The drive query comes right after the hard disk text and before its bar.
  EXPECT_EQ(at("drives"), at("p2 text0 正在检测硬盘状态..") + 1);
  EXPECT_EQ(at("admin"), at("p2 text0 正在检测管理权限...") + 1);

  // Component row: twelve names, each bar position set eight times after 25 ms waits.
  const char* names[] = {"xldl.dll", "atl71.dll", "dl_peer_id.dll", "download_engine.dll", "id.dat",
                         "MiniThunderPlatform.exe", "minizip.dll", "msvcp71.dll", "msvcr71.dll",
                         "XLBugHandler.dll", "XLBugReport.exe", "zlib1.dll"};
  std::vector<std::string> texts, bars, paths;
  // Position of item k (0-based) is 100 * (k + 1) / 12 truncated: for example, item 0 gives 8
  // (8.33) and item 6 gives 58 (58.3). Hardware uses 100 * k / 8 (12, 37, 87) and network 100 * k
  // / 6 (16, 33, 66) the same way.
  const int positions[] = {8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100};
  for (int k = 0; k < 12; ++k) {
    texts.push_back(std::string("云加速组件") + names[k]);
    paths.push_back(std::string(k ? "C:\\qrx\\download\\" : "C:\\qrx\\") + names[k]);
    // Eight bar writes per item match the 96 waits of 25 ms (12 x 8), one write after each wait.
    for (int i = 0; i < 8; ++i) bars.push_back(std::to_string(positions[k]));
  }
  texts.push_back("软件检测已通过.");
  EXPECT_EQ(Entries(b.log, "p2 text1 "), texts);
  EXPECT_EQ(Entries(b.log, "exists "), paths);
  // The leading "0" is the reset's write.
  bars.insert(bars.begin(), "0");
  EXPECT_EQ(Entries(b.log, "p2 bar1 "), bars);

  // Network row: the engine starts at stage 5.
  EXPECT_EQ(Entries(b.log, "p2 text2 "),
            (std::vector<std::string>{"正在检测DNS设置..", "正在检测WAN连接状态..",
                                      "正在检测网关连接状态..", "正在检测网站连接状态..",
                                      "正在初始化迅雷云加速模块..", "正在检测internet连接..",
                                      "网络连接正常."}));
  EXPECT_EQ(Entries(b.log, "p2 bar2 "),
            (std::vector<std::string>{"0", "16", "33", "50", "66", "83", "100"}));
  EXPECT_EQ(at("init"), at("p2 text2 正在初始化迅雷云加速模块..") + 1);

  // Pacing: hardware 8 x 200, component 100 + 96 x 25, network 6 x 100.
  EXPECT_EQ(Entries(b.log, "wait ").size(), 8u + 1 + 96 + 6);
  EXPECT_EQ(b.WaitTotal(), 4700);
  // Every wait must see BusyState 1, because clicks handled during a wait rely on it to refuse a
  // second run.
  EXPECT_EQ(busyDuringWaits, std::vector<int>(busyDuringWaits.size(), 1));
  const std::vector<std::string> tail(b.log.end() - 3, b.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"p2 icon2 ok", "p2 text2 网络连接正常.", "p2 next on"}));
  // A page 2 run must not write to the other page's view.
  EXPECT_EQ(Entries(b.log, "p6 ").size(), 0u) << "page 6 is not touched";
}

TEST(CheckRows, FullPassOfPage6StepByStep) {
  Bench b;
  // Page 6 runs the same hardware row, then a software row that searches no files and starts no
  // engine.
  b.Run(P6);
  const std::vector<std::string> head(b.log.begin(), b.log.begin() + 10);
  // Unlike page 2, page 6 resets first and shows the page afterwards.
  EXPECT_EQ(head, (std::vector<std::string>{"p6 colour0 8421504", "p6 colour1 8421504", "p6 bar0 0",
                                            "p6 bar1 0", "p6 icon0 pending", "p6 icon1 pending",
                                            "p6 next off", "p6 show", "p6 icon0 loading",
                                            "worker tools"}));
  EXPECT_EQ(Entries(b.log, "p6 bar0 "),
            (std::vector<std::string>{"0", "12", "25", "37", "50", "62", "75", "87", "100"}));
  EXPECT_EQ(Entries(b.log, "p6 text0 ").back(), "硬件检测已通过.");

  // Software row: the text comes before its 200 ms wait.
  auto it = std::find(b.log.begin(), b.log.end(), "p6 icon1 loading");
  ASSERT_NE(it, b.log.end());
  std::vector<std::string> software(it, b.log.end());
  // Software row: one 100 ms wait, then ten steps of text, a 200 ms wait and a bar of k * 10. That
  // gives 1600 + 100 + 2000 = 3700 ms in all.
  std::vector<std::string> expected = {"p6 icon1 loading", "wait 100"};
  for (int k = 1; k <= 10; ++k) {
    expected.push_back("p6 text1 正在检测软件组件" + std::to_string(k));
    expected.push_back("wait 200");
    expected.push_back("p6 bar1 " + std::to_string(k * 10));
  }
  for (const char* e : {"p6 icon1 ok", "p6 text1 软件检测已通过.", "p6 next on"}) expected.push_back(e);
  EXPECT_EQ(software, expected);
  EXPECT_EQ(b.WaitTotal(), 3700);
  EXPECT_TRUE(Entries(b.log, "exists ").empty());
  EXPECT_TRUE(Entries(b.log, "init").empty());
  EXPECT_EQ(Entries(b.log, "p2 ").size(), 0u) << "page 2 is not touched";
}

// Three runs on the same Bench: one fails, one passes, and the third is snapshotted at its first
// wait. By then the reset must have greyed every row, emptied every bar, set every icon but row 0
// to pending and disabled next, while the texts left by the passing run remain.
TEST(CheckRows, SecondRunStartsFromGreyOldTextsPendingIconsAndEmptyBars) {
  for (CheckPage page : {P2, P6}) {
    SCOPED_TRACE(page == P2 ? "page 2" : "page 6");
    Bench b;
    RecordingView& v = b.View(page);
    b.world.drives = {"C:"};
    b.Run(page);  // fails red in the hardware row
    b.world.drives = {"C:", "D:"};
    b.Run(page);  // passes
    ASSERT_TRUE(v.nextEnabled);

    std::vector<checks_test::RowState> atFirstWait;
    bool nextAtFirstWait = true;
    b.onWait = [&] {
      // Only the first wait is recorded; later waits return at once.
      if (!atFirstWait.empty()) return;
      atFirstWait = v.rows;
      nextAtFirstWait = v.nextEnabled;
    };
    // With one drive, the third run fails in its hardware row.
    b.world.drives = {"E:"};
    b.Run(page);
    ASSERT_EQ(atFirstWait.size(), v.rows.size());
    EXPECT_FALSE(nextAtFirstWait);
    EXPECT_EQ(atFirstWait[0].icon, StatusIcon::Loading);
    for (size_t r = 0; r < atFirstWait.size(); ++r) {
      EXPECT_EQ(atFirstWait[r].colour, kGreyText) << r;
      EXPECT_EQ(atFirstWait[r].bar, 0) << r;
      if (r > 0) {
        EXPECT_EQ(atFirstWait[r].icon, StatusIcon::Pending) << r;
      }
    }
    EXPECT_EQ(atFirstWait[0].text, "硬件检测已通过.");
    EXPECT_EQ(atFirstWait[1].text, "软件检测已通过.");
    if (page == P2) {
      EXPECT_EQ(atFirstWait[2].text, "网络连接正常.");
    }
    EXPECT_FALSE(v.nextEnabled) << "the third run failed";
    EXPECT_EQ(v.rows[0].text, kOneDrive);
  }
}

TEST(CheckRows, StartButtonsAreGuardedByBusyState) {
  for (CheckPage page : {P2, P6}) {
    SCOPED_TRACE(page == P2 ? "page 2" : "page 6");
    {  // clicks of either start button during a run do nothing
      Bench b;
      size_t before = 0, after = 0;
      b.onWait = [&] {
        if (before) return;
        before = b.log.size();
        OnStartCheckClicked();
        OnToolsTabClicked();
        after = b.log.size();
      };
      b.Run(page);
      EXPECT_GT(before, 0u);
      EXPECT_EQ(after, before);
      EXPECT_TRUE(b.View(page).nextEnabled);
    }
    // Started while BusyState is already 1 or 2, a click must leave it unchanged. 1 gives no call
    // at all, and 2 gives only the busy message.
    for (int busy : {1, 2}) {
      Bench b;
      BusyState = busy;
      b.Run(page);
      EXPECT_EQ(BusyState, busy);
      if (busy == 2) {
        EXPECT_EQ(b.log, std::vector<std::string>{std::string("message ") + kBusyDownloading});
      } else {
        EXPECT_TRUE(b.log.empty());
      }
    }
  }
}

// atWait picks a point in each row. For page 2, waits 1 to 8 are hardware, 9 is the component
// row's 100 ms, 10 to 105 are its 25 ms waits and 106 to 111 are network, so 108 falls in the
// network row before its engine stage. For page 6, 12 is the third 200 ms software wait.
TEST(CheckRows, RunEndsWhenThePageGoesDuringAWait) {
  // The main window closed while a run waits: no later stage runs, the engine is not
  // started again after its shutdown, and the program is idle.
  struct Case {
    CheckPage page;
    int atWait;  // 1-based wait during which the page goes
  } cases[] = {{P2, 3}, {P2, 9}, {P2, 50}, {P2, 108}, {P6, 3}, {P6, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.atWait) + (c.page == P2 ? " (page 2)" : " (page 6)"));
    Bench b;
    int waits = 0;
    b.onWait = [&] {
      // Unbinding inside the wait is what a main window closing during the message pump does.
      if (++waits == c.atWait) checks::SetCheckPageView(c.page, nullptr);
    };
    b.Run(c.page);
    EXPECT_EQ(waits, c.atWait);
    // The wait in which the page went must be the run's last act: no view or service call may
    // follow it.
    EXPECT_EQ(b.log.back(), "wait " + Entries(b.log, "wait ").back());
    EXPECT_TRUE(Entries(b.log, "init").empty());
    EXPECT_EQ(BusyState, 0);
  }
}

// Manual-reset events, unsignalled at first, shared between the hook and the test's release
// thread.
HANDLE g_extractionHeld = CreateEventA(nullptr, TRUE, FALSE, nullptr);
HANDLE g_extractionGoesOn = CreateEventA(nullptr, TRUE, FALSE, nullptr);

// The start-up extraction worker, held before it writes anything until the test lets it go.
void HoldExtraction() {
  SetEvent(g_extractionHeld);
  WaitForSingleObject(g_extractionGoesOn, 10000);
}

// Each row check is run directly while the start-up extraction is held in its hook. A release
// thread waits until the hook is reached, sleeps 300 ms, marks the files written and lets
// extraction go on. The wrapped services log a marker if the check touches the files before that,
// so the test passes only if the component search and the engine start wait for extraction.
TEST(CheckRows, ComponentTestsAndTheEngineStartWaitForTheCarriedFiles) {
  struct Case {
    const char* name;
    void (*run)();
    const char* act;  // a log entry of the row's first act on the files
  } cases[] = {
      {"component row", [] { RunComponentCheck(); }, "exists "},
      {"engine start", [] { RunDownloadEngineCheck(); }, "init"},
  };
  SetCarriedExtractionHookForTests(HoldExtraction);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    // As a real run would have it while its stages run.
    BusyState = 1;
    std::atomic<bool> written{false};
    checks::CheckServices s = checks_test::FakeServices(&b.world, &b.log, &b.onWait);
    auto exists = s.pathExists;
    // The original fake is captured by value, so the wrapper can forward to it after s.pathExists
    // is replaced.
    s.pathExists = [&, exists](const std::string& path) {
      if (!written) b.log.push_back("before the files were written");
      return exists(path);
    };
    auto init = s.initDownloadEngine;
    s.initDownloadEngine = [&, init] {
      if (!written) b.log.push_back("before the files were written");
      return init();
    };
    checks::SetCheckServices(s);

    // Both events are reset for each case, because the manual-reset events would otherwise stay
    // signalled from the previous one.
    ResetEvent(g_extractionHeld);
    ResetEvent(g_extractionGoesOn);
    StartCarriedComponentsExtraction();
    std::thread release([&written] {
      WaitForSingleObject(g_extractionHeld, 10000);
      Sleep(300);
      written = true;
      SetEvent(g_extractionGoesOn);
    });
    c.run();
    release.join();

    EXPECT_FALSE(Entries(b.log, c.act).empty());
    EXPECT_TRUE(Entries(b.log, "before the files were written").empty());
    EXPECT_TRUE(b.page2.nextEnabled) << "the run passed";
  }
  // Removes the hook so later extractions are not held.
  SetCarriedExtractionHookForTests(nullptr);
}

// With page 2 unbound, both the click and each stage called directly must do nothing and leave
// BusyState at 0.
TEST(CheckRows, UnboundPageDoesNothing) {
  Bench b;
  checks::SetCheckPageView(P2, nullptr);
  OnStartCheckClicked();
  RunHardwareCheck();
  RunComponentCheck();
  RunDownloadEngineCheck();
  EXPECT_TRUE(b.log.empty());
  EXPECT_EQ(BusyState, 0);
}

}  // namespace
