#include <gtest/gtest.h>

#include "support/app_driver.h"
#include "support/test_paths.h"

namespace {

const char kCaption[] = "Tolvrik一键重装系统";

TEST(Startup, MainWindowOpensCentredAndCleanUpRunsOnceOnClose) {
  std::string scratch = testing_paths::ScratchDir("startup");
  std::string trace = scratch + "\\trace.txt";
  e2e::AppDriver app;
  e2e::EnvList env = e2e::OfflineEnv();
  env.emplace_back("TOLVRIK_TRACE_FILE", trace);
  ASSERT_TRUE(app.Start(testing_paths::BinDir() + "\\Tolvrik.exe", env));
  HWND main = app.WaitForWindow(kCaption);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(main) != FALSE; }, 15000));
  RECT r;
  GetWindowRect(main, &r);
  EXPECT_EQ(r.right - r.left, 888);
  EXPECT_EQ(r.bottom - r.top, 682);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 888) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 682) / 2);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_FALSE(GetWindowLongA(main, GWL_STYLE) & WS_CAPTION) << "the window draws its own frame";

  PostMessageA(main, WM_CLOSE, 0, 0);
  DWORD code = 1234;
  ASSERT_TRUE(app.WaitExit(15000, &code));
  EXPECT_EQ(code, 0u);
  std::string lines = testing_paths::ReadFileBytes(trace);
  EXPECT_EQ(lines.find("FreeGlobals"), lines.rfind("FreeGlobals")) << lines;
  EXPECT_NE(lines.find("FreeGlobals\r\n"), std::string::npos) << lines;
}

// The program is started only with its site and its network check on this machine, so a
// test that forgets them fails at once instead of reaching the internet.
TEST(Startup, TheDriverRefusesAProgramThatCouldLeaveTheMachine) {
  struct Case {
    const char *site, *echo;
    bool allowed;
  } cases[] = {
      {"http://127.0.0.1:8080", "20", true},
      {"http://localhost", "-1", true},
      {"http://127.0.0.1/", "0", true},
      {"", "20", false},  // the product's own site
      {"http://www.tolvrik.com", "20", false},
      {"http://127.0.0.1.example.com", "20", false},
      {"https://127.0.0.1", "20", false},
      {"http://127.0.0.1:8080", "", false},  // the check would ping a public host
      {"http://127.0.0.1:8080", "fast", false},
  };
  const std::string exe = testing_paths::BinDir() + "\\Tolvrik.exe";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.site) + " / " + c.echo);
    e2e::EnvList env = {{"TOLVRIK_SITE", c.site}, {"TOLVRIK_ECHO_MS", c.echo}};
    EXPECT_EQ(e2e::WhyNotLocal(exe, env).empty(), c.allowed);
    if (!c.allowed) {
      e2e::AppDriver app;
      EXPECT_FALSE(app.Start(exe, env));
      EXPECT_EQ(app.Pid(), 0u);
    }
  }
  EXPECT_EQ(e2e::WhyNotLocal(testing_paths::BinDir() + "\\fake\\MiniThunderPlatform.exe", {}), "");
}

}  // namespace
