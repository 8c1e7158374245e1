#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/catalog/catalog_refresh.h"
#include "catalog/catalog_e2e_session.h"
#include "kit/draw.h"
#include "kit/test_hooks.h"
#include "support/screen_text.h"
#include "support/test_paths.h"
#include "support/test_time.h"

namespace {
const char kNoListText[] = "获取系统列表失败！刷新或者重启软件重试！";

namespace tp = testing_paths;
using catalog_e2e::Session;
using catalog_e2e::System;
using Texts = std::vector<std::string>;

// The recommendation for this machine, from its memory in MiB and its processor count; empty
// where the label keeps its text.
std::string ExpectedRecommendation() {
  MEMORYSTATUSEX ms = {sizeof ms};
  GlobalMemoryStatusEx(&ms);
  const unsigned long long mib = ms.ullTotalPhys / 1048576;
  char count[32] = {};
  GetEnvironmentVariableA("NUMBER_OF_PROCESSORS", count, sizeof count);
  const int cpus = atoi(count);
  if (mib >= 3000 && cpus >= 4) return "当前电脑配置推荐： Windows 7  64位";
  if (mib >= 1800 && cpus >= 2) return "当前电脑配置推荐： Windows 7  32位";
  if (mib <= 1300 || cpus == 1) return "当前电脑配置推荐： Windows XP sp3";
  return "";
}

// The failure text as it reads on page 4, in red, within what the page shows of its label.
std::string FailureTextOnScreen(const Session& s) {
  HWND label = e2e::FindControl(s.Main(), "标签EX15");
  std::vector<std::string> read;
  e2e::WaitUntil([&] {
    read = e2e::ReadScreenText(e2e::ShownRect(label), kit::UiFont(13), 0x0000FF, kNoListText);
    return e2e::JoinLines(read) == kNoListText;
  }, 2000);
  return e2e::ShowLines(read);
}

std::string Row(const System& s) {
  return "\n\t" + s.name + "\n" + s.reference + "\t" + s.date + "\n" + s.volume + "\t安装此系统\n";
}

class CatalogE2E : public ::testing::Test {
 protected:
  void SetUp() override { catalog_e2e::ClearDataDirectory(); }
  void TearDown() override { catalog_e2e::ClearDataDirectory(); }
};

TEST_F(CatalogE2E, RefreshListsTheSiteCatalogAndKeepsItsRowsWhenTheSiteFails) {
  Session s("refresh");
  ASSERT_TRUE(s.StartSite());
  std::vector<System> systems = {
      {"win7_64", "Windows 7 64位 旗舰版", "纯净安装，自动激活", "2024-05-01", "4.1GB", "http://h/a.gho", "x"},
      {"奬券xp", "Windows XP SP3", "老电脑的选择", "2023-11-30", "650MB", "http://h/b.gho", "x"},
      {"win8", "Windows 8 专业版", "", "2024-02-20", "3.3GB", "http://h/c.gho", "x"},
  };
  std::string catalog = catalog_e2e::CatalogText(systems);
  s.Site().SetRoute("/vip.txt", {200, {}, catalog});
  s.Site().SetRoute("/config.txt", {200, {}, catalog_e2e::CatalogText({systems[0]})});
  ASSERT_TRUE(s.StartProgram());

  ASSERT_TRUE(s.Refresh()) << s.Trace();
  EXPECT_EQ(s.Value("超级列表框EX1"), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.RowText(i + 1), Row(systems[i])) << i;
  EXPECT_EQ(s.RequestedPaths(), (Texts{"/vip.txt", "/vip.txt"}));
  EXPECT_EQ(tp::ReadFileBytes("D:\\marvosk\\config.ini"), catalog);
  EXPECT_EQ(tp::ReadFileBytes("D:\\marvosk\\configbak.ini"), catalog);
  std::string recommendation = ExpectedRecommendation();
  if (!recommendation.empty()) {
    EXPECT_EQ(s.Text("标签EX41"), recommendation);
  }
  EXPECT_EQ(s.Text("标签EX15"), "");
  e2e::SaveScreenshot(tp::ScratchDir("catalog_e2e_screens") + "\\page4.bmp");

  // The site now answers with an error page: the rows stay, their catalog file is gone.
  s.Site().SetRoute("/vip.txt", {404, {{"Content-Type", "text/html"}}, "<html><body>404 Not Found</body></html>"});
  ASSERT_TRUE(s.Refresh()) << s.Trace();
  EXPECT_EQ(s.Text("标签EX15"), kNoListText);
  // The whole text can be read: nothing is painted through it, and the page does not cut it.
  EXPECT_EQ(FailureTextOnScreen(s), kNoListText);
  EXPECT_EQ(s.Value("超级列表框EX1"), 3);
  EXPECT_EQ(s.RowText(2), Row(systems[1]));
  EXPECT_FALSE(tp::FileExists("D:\\marvosk\\config.ini"));

  // And again with a catalog: listed, and the error text stays.
  s.Site().SetRoute("/vip.txt", {200, {}, ""});
  ASSERT_TRUE(s.Refresh()) << s.Trace();
  EXPECT_EQ(s.Value("超级列表框EX1"), 1);
  EXPECT_EQ(s.RowText(1), Row(systems[0]));
  EXPECT_EQ(s.Text("标签EX15"), kNoListText);
  EXPECT_EQ(FailureTextOnScreen(s), kNoListText);
}

// "退出程序" while the pre-install worker's catalog refresh waits on a site that does not
// answer: the exit stops the worker at once instead of waiting for the request, and frees
// the globals once, after the worker has let go of them.
TEST_F(CatalogE2E, ExitDuringTheWorkersRefreshIsQuickAndFreesTheGlobalsOnce) {
  Session s("exit_refresh");
  ASSERT_TRUE(s.StartSite());
  e2e::Route slow{200, {}, catalog_e2e::CatalogText({{"w7", "Windows 7", "", "", "", "http://h/a.gho", "x"}})};
  slow.delayMs = 50000;
  s.Site().SetRoute("/vip.txt", slow);
  ASSERT_TRUE(s.StartProgram());
  HWND main = s.Main();

  // The user's road to the pre-install page, then its start button with nothing ticked.
  e2e::Click(e2e::FindControl(main, "图片按钮EX1"));
  HWND next = e2e::FindControl(main, "图片按钮EX6");
  ASSERT_TRUE(next);
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowEnabled(next) != FALSE; }, 90000)) << s.Trace();
  e2e::Click(next);
  ASSERT_TRUE(e2e::WaitUntil([&] { return s.Value("选择夹EX1") == 3; }, 5000));
  e2e::Click(e2e::FindControl(main, "图片按钮EX7"));
  ASSERT_TRUE(e2e::WaitUntil([&] { return !s.RequestedPaths().empty(); }, 20000)) << s.Trace();
  // The request can reach the site before the page's change is seen from here.
  EXPECT_TRUE(e2e::WaitUntil([&] { return s.Value("选择夹EX1") == 4; }, 5000));

  HWND tray = e2e::FindControl(main, "托盘图标");
  ASSERT_TRUE(tray);
  PostMessageA(tray, WM_APP + 0x41, 1, WM_RBUTTONUP);
  ASSERT_TRUE(e2e::WaitUntil([&] { return s.Trace().find("PopupMenu ") != std::string::npos; }, 5000));
  e2e::WaitUntil([] { return false; }, 300);
  e2e::PressKey(main, VK_UP);  // the last item, "退出程序"
  DWORD start = GetTickCount();
  e2e::PressKey(main, VK_RETURN);
  DWORD code = 99;
  ASSERT_TRUE(s.App().WaitExit(10000, &code)) << s.Trace();
  DWORD spent = GetTickCount() - start;
  std::string trace = s.Trace();
  EXPECT_EQ(code, 0u);
  // The old exit waited its whole 5 s for a worker that never looked. The wait for the
  // workers is timed by the program itself; the whole exit also ends the engine, which is
  // slow under emulation, so only its bound is stretched.
  EXPECT_LT(spent, static_cast<DWORD>(tp::TestTimeoutMs(2500)));
  EXPECT_EQ(tp::CountOf(trace, "RefreshSystemCatalog stopped"), 1) << trace;
  ASSERT_EQ(tp::CountOf(trace, "WorkersStopped in "), 1) << trace;
  const int waited = atoi(trace.c_str() + trace.find("WorkersStopped in ") + 18);
  EXPECT_LT(waited, 2500) << "the old exit waited 5 s for a worker that never looked";
  EXPECT_EQ(tp::CountOf(trace, "GlobalsKept"), 0) << trace;
  EXPECT_EQ(tp::CountOf(trace, "FreeGlobals"), 1) << trace;
  EXPECT_LT(trace.find("WorkersStopped in "), trace.find("FreeGlobals"));
  EXPECT_EQ(s.RequestedPaths(), (Texts{"/vip.txt"})) << "the refresh asked nothing more";
}

}  // namespace
