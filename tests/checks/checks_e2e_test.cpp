// The check pages of the real program under Wine: full passes, the information labels as the
// prefix is, the next buttons, the busy guard, and the pacing a user sees.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "kit/control.h"
#include "kit/system_info.h"
#include "support/app_driver.h"
#include "support/test_paths.h"
#include "support/test_time.h"

namespace {

// Runs the real Tolvrik.exe under Wine through e2e::AppDriver with an offline environment and a
// trace file. Tests click controls by name and poll their text, their enabled state, and the value
// and colour properties the kit stores on each control window. SetUp waits until the trace shows
// the carried components written, since the checks look for those files. A test ends by posting
// WM_CLOSE and waiting for the process to exit.
const char kCaption[] = "Tolvrik一键重装系统";

// Returns -1 when the control is not found, which no page number or bar position uses.
intptr_t Value(HWND top, const char* name) {
  HWND h = e2e::FindControl(top, name);
  return h ? reinterpret_cast<intptr_t>(GetPropA(h, kit::kValueProp)) : -1;
}
// Returns 1 when the control is not found, so the comparison with grey 0x808080 fails.
unsigned Colour(HWND top, const char* name) {
  HWND h = e2e::FindControl(top, name);
  return h ? static_cast<unsigned>(reinterpret_cast<uintptr_t>(GetPropA(h, kit::kColorProp))) : 1;
}
bool Enabled(HWND top, const char* name) {
  HWND h = e2e::FindControl(top, name);
  return h && IsWindowEnabled(h);
}
void ClickControl(HWND top, const char* name) {
  HWND h = e2e::FindControl(top, name);
  // A failed ASSERT here returns only from this helper; the calling test goes on.
  ASSERT_NE(h, nullptr) << name;
  e2e::Click(h);
}

struct Row {
  const char *label, *bar, *icon, *passText;
};

class CheckPagesE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = testing_paths::ScratchDir("checks_e2e");
    trace = scratch + "\\trace.txt";
    e2e::EnvList env = e2e::OfflineEnv();
    env.insert(env.end(), {{"TOLVRIK_TRACE_FILE", trace}, {"TOLVRIK_RECORD_ONLY", "1"}, {"TOLVRIK_TEST_HOOKS", "1"}});
    ASSERT_TRUE(app.Start(testing_paths::BinDir() + "\\Tolvrik.exe", env));
    main = app.WaitForWindow(kCaption);
    ASSERT_NE(main, nullptr);
    // The checks look for the components that start-up writes into C:\qrx\.
    ASSERT_TRUE(e2e::WaitUntil(
        [&] { return Traced("CarriedComponentsWritten"); }, 15000));
  }
  // WM_CLOSE is posted only if the main window was found; the exit is awaited either way, for up
  // to 15 s.
  void TearDown() override {
    if (main) PostMessageA(main, WM_CLOSE, 0, 0);
    app.WaitExit(15000);
  }
  // Rereads the whole trace file on each call, so it can be polled.
  bool Traced(const std::string& what) {
    return testing_paths::ReadFileBytes(trace).find(what) != std::string::npos;
  }
  // Clicks the start control and waits until `next` is enabled; the elapsed milliseconds.
  double RunUntilEnabled(const char* start, const char* next, int expectPage) {
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    ClickControl(main, start);
    // The value of 选择夹EX1 is the page shown: 1, 2, 3, 6 or 7 in these tests.
    EXPECT_TRUE(e2e::WaitUntil([&] { return Value(main, "选择夹EX1") == expectPage; }, 2000));
    EXPECT_FALSE(Enabled(main, next)) << "disabled while the run goes";
    // Allows 20 s for a pass whose waits sum to 4.7 s at most.
    EXPECT_TRUE(e2e::WaitUntil([&] { return Enabled(main, next); }, 20000));
    QueryPerformanceCounter(&t1);
    return (t1.QuadPart - t0.QuadPart) * 1000.0 / f.QuadPart;
  }
  void ExpectPassed(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.label);
      EXPECT_EQ(e2e::ControlText(main, r.label), r.passText);
      EXPECT_EQ(Colour(main, r.label), 0x808080u);
      EXPECT_EQ(Value(main, r.bar), 100);
      EXPECT_EQ(e2e::ControlText(main, r.icon), "ok");
    }
  }
  void ExpectInfoLabels(const char* const names[5]) {
    SYSTEM_INFO si = {};
    GetNativeSystemInfo(&si);
    // Only AMD64 counts as 64 bits here; any other native architecture gives "32".
    const std::string bits = si.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ? "64" : "32";
    // The run on a 64-bit prefix says so, so that a prefix that is not one cannot pass it.
    if (const char* want = getenv("TOLVRIK_EXPECT_OS_BITS")) {
      ASSERT_EQ(bits, want);
    }
    // The label values as the test prefix is set up: the OS name from kit::ReadSystemInfo with its
    // bitness, then language, system drive root, file system and data directory.
    const std::string expected[5] = {kit::ReadSystemInfo().osName + " (" + bits + "位)",
                                     "中文（简体，中国）", "C:\\", "NTFS", "D:\\marvosk"};
    for (int i = 0; i < 5; ++i)
      EXPECT_TRUE(app.WaitForText(main, names[i], expected[i], 3000))
          << names[i] << " shows \"" << e2e::ControlText(main, names[i]) << "\"";
  }

  e2e::AppDriver app;
  HWND main = nullptr;
  std::string scratch, trace;
};

TEST_F(CheckPagesE2e, ReinstallRoadPassesAndLeadsToPage3) {
  ClickControl(main, "图片按钮EX1");
  ASSERT_TRUE(e2e::WaitUntil([&] { return Value(main, "选择夹EX1") == 2; }, 2000));
  // Right after the page opens, the first row must be loading while the second is still pending.
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ControlText(main, "图片框EX3") == "loading"; }, 2000));
  EXPECT_EQ(e2e::ControlText(main, "图片框EX4"), "pending");
  // On a timeout, the message shows the three row texts, which tell where the run stopped.
  ASSERT_TRUE(e2e::WaitUntil([&] { return Enabled(main, "图片按钮EX6"); }, 20000))
      << "stopped at: " << e2e::ControlText(main, "标签EX1") << " / "
      << e2e::ControlText(main, "标签EX2") << " / " << e2e::ControlText(main, "标签EX3");
  ExpectPassed({{"标签EX1", "进度条EX1", "图片框EX3", "硬件检测已通过."},
                {"标签EX2", "进度条EX2", "图片框EX4", "软件检测已通过."},
                {"标签EX3", "进度条EX3", "图片框EX5", "网络连接正常."}});
  const char* const info[5] = {"标签EX4", "标签EX6", "标签EX5", "标签EX7", "标签EX8"};
  ExpectInfoLabels(info);

  // Back to page 1 and a second run: measured, the reset leaves the texts.
  ClickControl(main, "图片按钮EX3");
  ASSERT_TRUE(e2e::WaitUntil([&] { return Value(main, "选择夹EX1") == 1; }, 2000));
  // The second run starts after the first one's texts are left in place, and only it is timed.
  const double ms = RunUntilEnabled("图片按钮EX1", "图片按钮EX6", 2);
  std::printf("[ pacing  ] page 2 full pass: %.0f ms (waits sum to 4700 ms)\n", ms);
  EXPECT_GE(ms, 4600.0);
  // TestTimeoutMs can widen the 15 s limit for slow hosts.
  EXPECT_LT(ms, testing_paths::TestTimeoutMs(15000));

  ClickControl(main, "图片按钮EX6");
  EXPECT_TRUE(e2e::WaitUntil([&] { return Value(main, "选择夹EX1") == 3; }, 3000));
}

TEST_F(CheckPagesE2e, ToolsRoadPassesAndLeadsToPage7) {
  const double ms = RunUntilEnabled("图片按钮EX4", "图片按钮EX8", 6);
  std::printf("[ pacing  ] page 6 full pass: %.0f ms (waits sum to 3700 ms)\n", ms);
  EXPECT_GE(ms, 3600.0);
  EXPECT_LT(ms, testing_paths::TestTimeoutMs(15000));
  // Starting from the tools button selects it (value 1) and leaves the reinstall button at 0.
  EXPECT_EQ(Value(main, "图片按钮EX4"), 1) << "the tools road is selected";
  EXPECT_EQ(Value(main, "图片按钮EX3"), 0);
  ExpectPassed({{"标签EX29", "进度条EX6", "图片框EX10", "硬件检测已通过."},
                {"标签EX28", "进度条EX7", "图片框EX11", "软件检测已通过."}});
  const char* const info[5] = {"标签EX30", "标签EX31", "标签EX32", "标签EX33", "标签EX34"};
  ExpectInfoLabels(info);

  ClickControl(main, "图片按钮EX8");
  EXPECT_TRUE(e2e::WaitUntil([&] { return Value(main, "选择夹EX1") == 7; }, 3000));
}

TEST_F(CheckPagesE2e, DuringADownloadTheStartButtonsOnlyTellSo) {
  // BusyState 2 is set through this registered message, and the trace confirms the change before
  // any click.
  const UINT setBusy = RegisterWindowMessageA("TolvrikSetBusyState");
  PostMessageA(main, setBusy, 2, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return Traced("BusyState 2"); }, 3000));
  const std::string icon3 = e2e::ControlText(main, "图片框EX3");
  const std::string icon10 = e2e::ControlText(main, "图片框EX10");
  for (const char* start : {"图片按钮EX1", "图片按钮EX4"}) {
    SCOPED_TRACE(start);
    ClickControl(main, start);
    HWND box = app.WaitForWindow("信息：", 5000);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Traced("MsgBox 信息：|正在下载系统，无法操作！"));
    // Dismissing with IDOK through WM_COMMAND closes the message box as its OK button would.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box); }, 5000));
    // Neither click may change page, icon or tools selection; only the message box shows.
    EXPECT_EQ(Value(main, "选择夹EX1"), 1);
    EXPECT_EQ(e2e::ControlText(main, "图片框EX3"), icon3);
    EXPECT_EQ(e2e::ControlText(main, "图片框EX10"), icon10);
    EXPECT_EQ(Value(main, "图片按钮EX4"), 0) << "the tools road is not selected";
  }
  // Put back to 0 so the program is idle before it is closed.
  PostMessageA(main, setBusy, 0, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return Traced("BusyState 0"); }, 3000));
}

}  // namespace
