// What a running deployment tells the program's exit: that it runs, and a step held for its
// end, run once the outermost deployment call has returned whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "deploy/deploy.h"
#include "fake_machine.h"
#include "support/test_paths.h"

namespace {

using DeploymentEndTest = DeployFixture;

// What the held step found when it ran: the trace so far and whether a deployment still ran.
std::string* g_tracePath = nullptr;
std::vector<std::string> g_ends;
void NoteEnd() {
  g_ends.push_back(std::string(DeploymentRunning() ? "running\n" : "") + testing_paths::ReadFileBytes(*g_tracePath));
}

TEST_F(DeploymentEndTest, AStepHeldWhileADeploymentRunsRunsOnceAfterItsOutermostCallReturns) {
  const std::string refusal =
      "Deploy backup refused: 无法用 bcdedit 添加一次性启动项（bcdedit 无法运行或执行失败），本次操作已取消：已撤销所做的"
      "改动，不会重新启动计算机。\r\n";
  struct Case {
    const char* name;
    const char* failingExport;  // null: the deployment is armed
    std::string trace;          // what has happened when the held step runs
  } cases[] = {
      {"armed", nullptr,
       "Deploy backup\r\nDeploy backup ignored\r\nExitWindowsEx EWX_REBOOT|EWX_FORCE\r\nExitWindowsEx EWX_REBOOT\r\n"},
      {"refused", "写WIN7启动菜单", "Deploy backup\r\nDeploy backup ignored\r\n" + refusal},
  };
  g_tracePath = &tracePath;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDeploymentGuardForTest();
    testing_paths::WriteFileBytes(tracePath, "");
    machine.failingExports.clear();
    if (c.failingExport) machine.failingExports.push_back(c.failingExport);
    g_ends.clear();
    // Inside the library's first step, where window messages are dispatched: the exit asks,
    // holds itself, and a click dispatched there starts a nested call that is ignored.
    machine.duringBootFiles = [] {
      EXPECT_TRUE(DeploymentRunning());
      RunAfterDeployment(NoteEnd);
      EXPECT_FALSE(DeploySystemBackup());
      EXPECT_TRUE(g_ends.empty()) << "run when the nested call returned";
      EXPECT_TRUE(DeploymentRunning());
    };
    EXPECT_FALSE(DeploymentRunning());
    EXPECT_EQ(DeploySystemBackup(), c.failingExport == nullptr);
    EXPECT_EQ(g_ends, std::vector<std::string>{c.trace});
    EXPECT_FALSE(DeploymentRunning());
    machine.duringBootFiles = nullptr;
  }
  // With no deployment running, nothing is held.
  g_ends.clear();
  testing_paths::WriteFileBytes(tracePath, "");
  RunAfterDeployment(NoteEnd);
  EXPECT_EQ(g_ends, std::vector<std::string>{""});
}

}  // namespace
