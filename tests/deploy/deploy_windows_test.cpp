// The reboot prompt and the system backup and restore windows, built for real and driven
// through their events, on the fake machine of fake_machine.h.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "app/message_pump.h"
#include "deploy/deploy.h"
#include "deploy/deploy_window_handlers.h"
#include "fake_machine.h"
#include "kit/kit.h"
#include "support/test_paths.h"

namespace {

// D: is 1:2 in the fixture, so DataDirectory "D:\marvosk" becomes 1:2\marvosk and the section
// Win7x64 names the image. The system drive 1:1 is the destination.
const char kReinstallLine[] = "ghost.exe -clone,mode=pload,src=1:2\\marvosk\\Win7x64.gho:1,dst=1:1 -fx -sure -rb";
// A full reinstall traces the deploy line, then the forced restart request, then the plain one,
// then the shutdown command.
const char kDeployed[] =
    "Deploy reinstall\r\nExitWindowsEx EWX_REBOOT|EWX_FORCE\r\nExitWindowsEx EWX_REBOOT\r\nRun shutdown -r -s\r\n";

// Keeps every window a test creates so that TearDown can destroy the ones still alive.
class DeployWindowTest : public DeployFixture {
 protected:
  void TearDown() override {
    // Windows are destroyed and their messages pumped before DeployFixture::TearDown uninstalls
    // the fake machine that their handlers call into.
    for (auto& w : windows)
      if (w->Alive()) w->Destroy();
    PumpPendingMessages();
    DeployFixture::TearDown();
  }
  // Fails the test on a null window, then stores the window for TearDown and returns it by
  // reference.
  kit::Window& Keep(std::shared_ptr<kit::Window> w) {
    EXPECT_NE(w, nullptr);
    windows.push_back(w);
    return *w;
  }
  // Both helpers look the control up by name with Find and raise the event on it directly.
  static void Click(kit::Window& ui, const char* name) { ui.RaiseClick(*ui.Find(name)); }
  static void Tick(kit::Window& ui) { ui.RaiseTimer(*ui.Find("时钟1")); }

  std::vector<std::shared_ptr<kit::Window>> windows;
};

// --- 系统即将重新启动 ---

TEST_F(DeployWindowTest, CountdownShowsThirtyToZeroThenDeploysOnceAndStartsShutdownOnce) {
  kit::Window& ui = Keep(CreateRebootPrompt());
  // The countdown starts at 30 and the timer fires every 1000 ms.
  EXPECT_EQ(RebootCountdown, 30);
  EXPECT_EQ(ui.Timer("时钟1").Period(), 1000);
  EXPECT_EQ(ui.Button("按钮1").Text(), "立即重装");
  std::vector<std::string> captions, expected;
  // The caption after tick t shows 31 - t seconds: tick 1 gives 30S, tick 30 gives 1S, and tick 31
  // gives 0S and is the tick that deploys.
  for (int tick = 1; tick <= 31; ++tick) {
    if (tick == 31) {
      EXPECT_EQ(Trace(), "") << "nothing is deployed before the 31st tick";
    }
    Tick(ui);
    captions.push_back(ui.Button("按钮1").Text());
    expected.push_back("立即重装" + std::to_string(31 - tick) + "S");
  }
  EXPECT_EQ(captions, expected);
  // Deploying stops the timer (period 0).
  EXPECT_EQ(ui.Timer("时钟1").Period(), 0);
  EXPECT_EQ(Trace(), kDeployed);
  EXPECT_EQ(CommandFile(), kReinstallLine);

  // A stray tick or a press of either button afterwards deploys nothing more.
  Tick(ui);
  Click(ui, "按钮1");
  Click(ui, "按钮2");
  PumpPendingMessages();
  std::string trace = Trace();
  // CountOf counts occurrences, so each count being 1 shows the later tick and clicks started
  // nothing.
  EXPECT_EQ(testing_paths::CountOf(trace, "Deploy reinstall\r\n"), 1) << trace;
  EXPECT_EQ(testing_paths::CountOf(trace, "Run shutdown -r -s"), 1) << trace;
  EXPECT_TRUE(ui.Alive()) << "取消 after a deployment leaves the prompt as it is";
}

// After 30 ticks one second remains and nothing is deployed yet, so the press alone must deploy.
TEST_F(DeployWindowTest, RebootNowWithOneSecondLeftDeploysOnce) {
  kit::Window& ui = Keep(CreateRebootPrompt());
  for (int tick = 1; tick <= 30; ++tick) Tick(ui);
  EXPECT_EQ(ui.Button("按钮1").Text(), "立即重装1S");
  EXPECT_EQ(Trace(), "");
  Click(ui, "按钮1");
  EXPECT_EQ(ui.Timer("时钟1").Period(), 0) << "no tick can follow";
  EXPECT_EQ(Trace(), kDeployed);
  EXPECT_EQ(CommandFile(), kReinstallLine);
}

// Clicks and ticks dispatched while the boot-menu library works start nothing of their own.
std::shared_ptr<kit::Window> g_during;
TEST_F(DeployWindowTest, EventsDuringTheDeploymentStartNoSecondOne) {
  kit::Window& ui = Keep(CreateRebootPrompt());
  // duringBootFiles is a plain function pointer, so the lambda cannot capture ui and reaches the
  // window through this global.
  g_during = windows.back();
  // Inside the boot-files library call, this raises both clicks and a tick with the countdown
  // forced to 0, then pumps messages, all while the first deployment is still running.
  machine.duringBootFiles = [] {
    kit::Window& w = *g_during;
    w.RaiseClick(*w.Find("按钮1"));
    w.RaiseClick(*w.Find("按钮2"));
    RebootCountdown = 0;
    w.RaiseTimer(*w.Find("时钟1"));
    PumpPendingMessages();
  };
  Click(ui, "按钮1");
  // Releases the global's share of the window so only the fixture's list still holds it.
  g_during.reset();
  std::string trace = Trace();
  EXPECT_EQ(testing_paths::CountOf(trace, "Deploy reinstall\r\n"), 1) << trace;
  EXPECT_EQ(testing_paths::CountOf(trace, "Run shutdown -r -s"), 1) << trace;
  // Each library export ran exactly once, so no nested deployment reached the library.
  EXPECT_EQ(machine.LibraryCalls(), (std::vector<std::string>{"写出配置文件", "写WIN7启动菜单"}));
  EXPECT_TRUE(ui.Alive());
}

TEST_F(DeployWindowTest, RefusedReinstallStartsNoShutdownAndLeavesThePromptUsable) {
  kit::Window& ui = Keep(CreateRebootPrompt());
  // With the system drive numbered 2:1 the reinstall is refused: one message is shown, no command
  // file is written and no shutdown starts.
  SetSystem(2, 1);
  Click(ui, "按钮1");
  ASSERT_EQ(machine.messages.size(), 1u);
  EXPECT_EQ(Trace().find("Run shutdown"), std::string::npos) << Trace();
  EXPECT_FALSE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));
  EXPECT_EQ(ui.Timer("时钟1").Period(), 0);
  // Once the system drive is back at 1:1, the same button deploys, so the refusal left the prompt
  // working.
  SetSystem(1, 1);
  Click(ui, "按钮1");
  EXPECT_EQ(CommandFile(), kReinstallLine);
  EXPECT_EQ(testing_paths::CountOf(Trace(), "Run shutdown -r -s"), 1);
}

// --- 系统备份 ---

TEST_F(DeployWindowTest, BackupTextAlwaysSaysDriveCWithTheSystemDrivesNumbers) {
  struct Case {
    const char* name;
    std::string systemRoot;
    std::pair<int, int> numbers;
    const char* text;
  } cases[] = {
      {"system C-like, 1:1", "", {1, 1}, "即将把C盘（1:1）系统备份到D:\\marvosk\\qrx.gho"},
      {"system on D:", "D:\\", {1, 2}, "即将把C盘（1:2）系统备份到D:\\marvosk\\qrx.gho"},
      {"unreadable", "", {-1, -1}, "即将把C盘（-1:-1）系统备份到D:\\marvosk\\qrx.gho"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty systemRoot in a case means the scratch folder's root.
    machine.systemRoot = c.systemRoot.empty() ? scratch + "\\" : c.systemRoot;
    // D: stays 1:2 while the system letter takes the case's numbers; -1 stands for numbers that
    // could not be read.
    machine.drives = {{'D', {1, 2}}, {systemLetter, c.numbers}};
    machine.events.clear();
    kit::Window& ui = Keep(CreateSystemBackupWindow());
    EXPECT_EQ(ui.Label("标签1").Text(), c.text);
    // The window asks for the disk and then the partition number of the first three characters of
    // the system root, such as "C:\".
    std::string drive = machine.systemRoot.substr(0, 3);
    EXPECT_EQ(machine.events, (std::vector<std::string>{"disk " + drive, "part " + drive}));
    EXPECT_EQ(ui.Label("标签2").Text(), "【确定】 重启自动备份       【取消】 撤销本次操作");
    // Destroyed at the end of each case, because only one backup window can exist at a time.
    ui.Destroy();
  }
}

TEST_F(DeployWindowTest, BackupConfirmDeploysAndStaysOpen) {
  kit::Window& ui = Keep(CreateSystemBackupWindow());
  Click(ui, "按钮1");
  // The system drive 1:1 is dumped to D:\marvosk\qrx.gho, which is 1:2\marvosk\qrx.gho in Ghost's
  // numbering.
  EXPECT_EQ(CommandFile(), "ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:2\\marvosk\\qrx.gho -sure -fro -rb -z");
  // Unlike a reinstall, the backup trace has no shutdown line.
  EXPECT_EQ(Trace(), "Deploy backup\r\nExitWindowsEx EWX_REBOOT|EWX_FORCE\r\nExitWindowsEx EWX_REBOOT\r\n");
  PumpPendingMessages();
  EXPECT_TRUE(ui.Alive());
  // A second create returns null while the first window is alive.
  EXPECT_EQ(CreateSystemBackupWindow(), nullptr) << "one window of a kind at a time";
}

TEST_F(DeployWindowTest, BackupCancelClosesWithoutDeploying) {
  kit::Window& ui = Keep(CreateSystemBackupWindow());
  Click(ui, "按钮2");
  PumpPendingMessages();
  // Cancel closes the window only once its messages have been pumped.
  EXPECT_FALSE(ui.Alive());
  EXPECT_EQ(Trace(), "");
}

// --- 还原系统 ---

class RestoreWindowTest : public DeployWindowTest {
 protected:
  void SetUp() override {
    DeployWindowTest::SetUp();
    *DataDirectory = scratch;
    image = scratch + "\\qrx.gho";
    chosen = scratch + "\\img\\sys.gho";
  }
  void TearDown() override {
    // Clears the dialog answer so that it cannot carry over into the next test.
    SetEnvironmentVariableA("TOLVRIK_OPEN_FILE", nullptr);
    DeployWindowTest::TearDown();
  }
  // The dialog's answer at the next "浏览": a path, or null for a cancel.
  static void Answer(const char* path) { SetEnvironmentVariableA("TOLVRIK_OPEN_FILE", path ? path : "-"); }
  std::string image, chosen;
};

TEST_F(RestoreWindowTest, BackupImagePresentFillsTheBoxAndEnablesRestore) {
  ASSERT_TRUE(testing_paths::WriteFileBytes(image, "gho"));
  kit::Window& ui = Keep(CreateSystemRestoreWindow());
  EXPECT_EQ(ui.Edit("编辑框1").Text(), image);
  // 255 is RGB(255,0,0), the red used for the notice.
  EXPECT_NE(ui.Edit("编辑框1").Color(), 255u);
  EXPECT_TRUE(ui.Button("按钮2").Enabled());

  // Cancelled without a file ever chosen: restore disabled, the path stays.
  Answer(nullptr);
  Click(ui, "按钮1");
  EXPECT_EQ(ui.Edit("编辑框1").Text(), image);
  EXPECT_FALSE(ui.Button("按钮2").Enabled());
  // The open-file dialog starts in DataDirectory and uses the GHO filter.
  EXPECT_EQ(Trace(), "OpenFileDialog " + scratch + " (GHO文件)*.gho|*.gho\r\n");
}

TEST_F(RestoreWindowTest, NoBackupImageShowsRedNoticeUntilAFileIsChosenThenKeepsRed) {
  kit::Window& ui = Keep(CreateSystemRestoreWindow());
  kit::EditBox& box = ui.Edit("编辑框1");
  EXPECT_EQ(box.Text(), "未发现备份系统，请备份系统后使用！");
  EXPECT_EQ(box.Color(), 255u);
  // With no image, restore is disabled until a file is chosen.
  EXPECT_FALSE(ui.Button("按钮2").Enabled());

  Answer(chosen.c_str());
  Click(ui, "按钮1");
  EXPECT_EQ(box.Text(), chosen);
  EXPECT_TRUE(ui.Button("按钮2").Enabled());
  EXPECT_EQ(box.Color(), 255u) << "the colour is never reset";

  // Cancelled later: the earlier choice comes back, whatever the box held meanwhile.
  box.SetText("X:\\typed.gho");
  Answer(nullptr);
  Click(ui, "按钮1");
  EXPECT_EQ(box.Text(), chosen);
  EXPECT_TRUE(ui.Button("按钮2").Enabled());
}

TEST_F(RestoreWindowTest, RestoreNowDeploysTheBoxTextAsItStandsRefusesABlankAndNothingWhenEmpty) {
  ASSERT_TRUE(testing_paths::WriteFileBytes(image, "gho"));
  kit::Window& ui = Keep(CreateSystemRestoreWindow());
  ui.Edit("编辑框1").SetText("");
  Click(ui, "按钮2");
  // Empty text deploys nothing and writes no command file.
  EXPECT_EQ(Trace(), "");
  EXPECT_FALSE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));

  // Typed with a blank: Ghost would read the operand only up to it after the restart.
  ui.Edit("编辑框1").SetText("E:\\my img\\sys.gho");
  Click(ui, "按钮2");
  EXPECT_EQ(machine.messages, std::vector<std::string>{
                                  "系统镜像的路径“E:\\my img\\sys.gho”含有空格或 , = | & < > ^ % \" 等字符，重启后 Ghost "
                                  "无法使用，本次操作已取消，未做任何改动。请改用不含这些字符的路径。"});
  // The path check comes before any drive query, so not even a numbering event is recorded.
  EXPECT_TRUE(machine.events.empty());
  EXPECT_FALSE(testing_paths::FileExists(machine.systemRoot + "ghostwj.bat"));
  EXPECT_EQ(Trace().find("ExitWindowsEx"), std::string::npos) << Trace();

  ui.Edit("编辑框1").SetText("E:\\my_img\\sys.gho");
  Click(ui, "按钮2");
  // E: is 2:1 in the fixture, so E:\my_img\sys.gho becomes 2:1\my_img\sys.gho.
  EXPECT_EQ(CommandFile(), "ghost.exe -clone,mode=pload,src=2:1\\my_img\\sys.gho:1,dst=1:1 -fx -sure -rb");
  EXPECT_EQ(testing_paths::CountOf(Trace(), "Deploy restore\r\n"), 1);
}

}  // namespace
