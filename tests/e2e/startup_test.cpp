#include <gtest/gtest.h>

#include "support/app_driver.h"
#include "support/test_paths.h"

namespace {

const char kCaption[] = "Tolvrik一键重装系统";

TEST(Startup, MainWindowOpensCentredAndCleanUpRunsOnceOnClose) {
  std::string scratch = testing_paths::ScratchDir("startup");
  std::string trace = scratch + "\\trace.txt";
  e2e::AppDriver app;
  ASSERT_TRUE(app.Start(testing_paths::BinDir() + "\\Tolvrik.exe", {{"TOLVRIK_TRACE_FILE", trace}}));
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

}  // namespace
