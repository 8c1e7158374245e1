// Leaving the real program while a deployment runs. The deployment dispatches window messages
// between its bcdedit commands; the recording bcdedit holds one command until the test has
// posted the tray menu's "退出程序" or the main window's close, so that it is dispatched right
// after that command. The exit waits for the deployment's end: the deployment ends whole
// (armed with its restarts requested, or refused and taken back, its box seen), then the
// program ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "deploy_e2e_fixture.h"
#include "support/test_paths.h"

namespace {

using deploy_e2e::DeployE2E;
using testing_paths::FileExists;

const char kReinstallLine[] = "ghost.exe -clone,mode=pload,src=1:2\\marvosk\\Win7x64.gho:1,dst=1:1 -fx -sure -rb";
const char kBackupLine[] = "ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:2\\marvosk\\qrx.gho -sure -fro -rb -z";
const char kEntryRefused[] =
    "无法用 bcdedit 添加一次性启动项（bcdedit 无法运行或执行失败），本次操作已取消：已撤销所做的改动，不会重新启动计算机。";

// Every line of a trace file, without line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// The first line that starts with `prefix`, counted from 0; the line count when none does.
std::ptrdiff_t At(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) -
         lines.begin();
}

struct Case {
  const char* name;
  bool reinstall;      // the reboot prompt's "立即重装", else "系统备份"'s confirm
  bool trayExit;       // the tray menu's "退出程序", else the main window's close
  const char* holdAt;  // the exit is dispatched right after this bcdedit command
  const char* failAt;  // a bcdedit command that fails, refusing the deployment; null: none
};

class DeployExitE2E : public DeployE2E {
 protected:
  // One program start: the deployment, the exit during it, and what the program left.
  void LeaveDuringDeployment(const Case& c);
  int runs = 0;
};

void DeployExitE2E::LeaveDuringDeployment(const Case& c) {
  const std::string record = BcdeditRecord(scratch), release = scratch + "\\release";
  trace = scratch + "\\trace" + std::to_string(++runs) + ".txt";
  for (const char* f : deploy_e2e::kRootFiles) DeleteFileA((bootlib_test::SystemRoot() + f).c_str());
  DeleteFileA(record.c_str());
  DeleteFileA(release.c_str());
  e2e::EnvList env = {{"TOLVRIK_BCDEDIT_HOLD", c.holdAt}, {"TOLVRIK_BCDEDIT_RELEASE", release}};
  if (c.failAt) env.push_back({"TOLVRIK_BCDEDIT_FAIL", c.failAt});
  if (c.reinstall) env.push_back({"TOLVRIK_TEST_OPEN", "reboot:Win7x64"});
  ASSERT_NO_FATAL_FAILURE(StartProgram(env));
  ASSERT_NO_FATAL_FAILURE(WaitForCarriedFiles());
  HWND window = c.reinstall ? app.WaitForWindow("系统即将重新启动") : OpenFromTile("图片按钮EX11", "系统备份");
  ASSERT_NE(window, nullptr);
  e2e::Click(e2e::FindControl(window, "按钮1"));
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return testing_paths::ReadFileBytes(record).find(c.holdAt) != std::string::npos; }, 30000))
      << Trace();

  if (c.trayExit) {
    PostMessageA(e2e::FindControl(main, "托盘图标"), WM_APP + 0x41, 1, WM_RBUTTONUP);
  } else {
    PostMessageA(main, WM_CLOSE, 0, 0);
  }
  ASSERT_TRUE(testing_paths::WriteFileBytes(release, ""));
  if (c.trayExit) {
    ASSERT_TRUE(e2e::WaitUntil([&] { return Trace().find("PopupMenu ") != std::string::npos || !app.Running(); },
                               30000));
    ASSERT_TRUE(app.Running()) << Trace();
    e2e::WaitUntil([] { return false; }, 300);  // the menu's own loop reads the keys
    e2e::PressKey(main, VK_UP);                  // from no selection to the last item, "退出程序"
    e2e::PressKey(main, VK_RETURN);
  }
  if (c.failAt) {
    // The refusal is told while the program still stands; then the held exit goes on.
    HWND box = nullptr;
    e2e::WaitUntil([&] { return (box = app.FindWindowByCaption("信息：")) != nullptr || !app.Running(); }, 30000);
    ASSERT_NE(box, nullptr) << "the program ended before the deployment told its refusal\n" << Trace();
    EXPECT_TRUE(IsWindow(main));
    ASSERT_NO_FATAL_FAILURE(AnswerMessageBox(kEntryRefused));
  }
  DWORD code = 99;
  ASSERT_TRUE(app.WaitExit(30000, &code)) << Trace();
  EXPECT_EQ(code, 0u);

  const std::vector<std::string> lines = Lines(Trace());
  const auto none = static_cast<std::ptrdiff_t>(lines.size());
  const std::string name = c.reinstall ? "reinstall" : "backup";
  // The deployment's last step, which comes before the program's end.
  const std::string last = c.failAt ? "Deploy " + name + " refused: " + kEntryRefused
                                    : (c.reinstall ? "Run shutdown -r -s" : "ExitWindowsEx EWX_REBOOT");
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(At(lines, last), none) << Trace();
  EXPECT_LT(At(lines, c.trayExit ? "ExitHeld: a deployment is running" : "CloseHeld: a deployment is running"),
            At(lines, last))
      << Trace();
  if (c.trayExit) {
    const auto exit = std::find(lines.begin(), lines.end(), "Exit") - lines.begin();
    EXPECT_LT(At(lines, last), exit) << Trace();
    EXPECT_LT(exit, none) << Trace();
  }
  EXPECT_LT(At(lines, last), At(lines, "FreeGlobals")) << Trace();
  EXPECT_EQ(lines.back(), "FreeGlobals");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "FreeGlobals"), 1);

  std::vector<std::string> commands = bootlib_test::ReadLines(record);
  if (c.failAt) {
    EXPECT_FALSE(FileExists(bootlib_test::SystemRoot() + "ghostwj.bat"));
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "/delete {ffffffff-8d96-11de-8e71-ffffffffffff}") << "the half-made entry is taken back";
    EXPECT_EQ(Trace().find("ExitWindowsEx"), std::string::npos) << Trace();
    EXPECT_EQ(Trace().find("Run shutdown"), std::string::npos) << Trace();
  } else {
    EXPECT_EQ(CommandFile(), c.reinstall ? kReinstallLine : kBackupLine);
    EXPECT_EQ(commands, bootlib_test::ExpectedBcdeditArguments());
    EXPECT_EQ(TraceCount("ExitWindowsEx EWX_REBOOT"), 1) << Trace();
  }
}

TEST_F(DeployExitE2E, LeavingDuringADeploymentWaitsForItsWholeEndThenEndsTheProgram) {
  const Case cases[] = {
      {"exit after the one-time entry, reinstall", true, true, "/bootsequence", nullptr},
      {"exit after the menu entry, backup refused", false, true, "/displayorder", "/bootsequence"},
      {"close after the menu entry, reinstall refused", true, false, "/displayorder", "/bootsequence"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LeaveDuringDeployment(c);
    app.Kill();  // after a failure; the next case starts afresh
  }
}

}  // namespace
