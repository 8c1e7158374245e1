/*
 * Checks the install click end to end, against the running program and a local site of each test's
 * own. SetUp serves a five-row catalog: row 1 has a 3 MB sample image; rows 2 to 4 have a missing
 * address, a missing linkr and an unsafe name; row 5 has a file the site lacks. The tests use the
 * program's trace, its controls and the site's request log. They show that an image already on
 * disk opens the reboot prompt at once, and that each faulty row stops with its message before any
 * download.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/catalog/image_install.h"
#include "catalog/catalog_e2e_session.h"
#include "support/test_paths.h"

namespace {

namespace tp = testing_paths;
using catalog_e2e::Session;
using catalog_e2e::System;

const char kPrompt[] = "系统即将重新启动";

// A sample image of our own: a fixed byte pattern, not a Ghost image.
std::string SampleImage(size_t bytes) {
  std::string data(bytes, '\0');
  for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>((i * 31 + i / 4096) & 0xFF);
  return data;
}

class InstallE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog_e2e::ClearDataDirectory();
    ASSERT_TRUE(s.StartSite());
    std::string site = s.Site().Url("");
    systems = {
        {"w7", "Windows 7 旗舰版", "样本", "2024-05-01", "3MB", site + "/w7.gho", "x"},
        {"nohttp", "无下载地址", "", "", "", "", "x"},
        {"nolinkr", "无解析地址", "", "", "", site + "/w7.gho", ""},
        {"..\\..\\evil", "名称不安全", "", "", "", site + "/w7.gho", "x"},
        {"missing", "服务器上没有", "", "", "", site + "/missing.gho", "x"},
    };
    s.Site().SetRoute("/vip.txt", {200, {}, catalog_e2e::CatalogText(systems)});
    image = SampleImage(3 << 20);
    ASSERT_TRUE(tp::WriteFileBytes(s.FilesDir() + "\\w7.gho", image));
  }
  void TearDown() override {
    CloseRebootPrompt();
    catalog_e2e::ClearDataDirectory();
  }
  // Closing the prompt (as its close button does) deploys nothing.
  void CloseRebootPrompt() {
    HWND prompt = s.App().FindWindowByCaption(kPrompt);
    if (prompt) PostMessageA(prompt, WM_CLOSE, 0, 0);
    e2e::WaitUntil([&] { return !s.App().FindWindowByCaption(kPrompt); }, 5000);
  }
  // Waits up to 10 s for the trace to log a 信息： box with exactly this text.
  bool MessageShown(const std::string& text) {
    return e2e::WaitUntil([&] { return s.Trace().find("MsgBox 信息：|" + text) != std::string::npos; }, 10000);
  }
  // The navigation button answers only when BusyState is 0: it then shows page 1.
  bool NotBusy() {
    e2e::Click(e2e::FindControl(s.Main(), "图片按钮EX3"));
    return e2e::WaitUntil([&] { return s.Value("选择夹EX1") == 1; }, 5000);
  }
  // Counts exact matches among the paths the site was asked for; 0 for /w7.gho means no download
  // began.
  int Requests(const std::string& path) {
    int n = 0;
    for (const std::string& p : s.RequestedPaths()) n += p == path;
    return n;
  }

  Session s{::testing::UnitTest::GetInstance()->current_test_info()->name()};  // a site of its own
  std::vector<System> systems;
  std::string image;
};

TEST_F(InstallE2E, AnExistingImageOpensTheRebootPromptAtOnce) {
  ASSERT_TRUE(tp::WriteFileBytes("D:\\marvosk\\w7.gho", "already here"));
  ASSERT_TRUE(s.StartProgram());
  ASSERT_TRUE(s.Refresh()) << s.Trace();
  ASSERT_TRUE(s.ClickInstall(1));
  ASSERT_NE(s.App().WaitForWindow(kPrompt, 10000), nullptr);
  EXPECT_EQ(s.Value("选择夹EX1"), 5);
  EXPECT_EQ(s.Value("进度条EX5"), 100);
  EXPECT_EQ(s.Text("标签EX17"), "Windows 7 旗舰版");
  EXPECT_EQ(s.Text("标签EX19"), "D:\\marvosk\\w7.gho");
  EXPECT_EQ(s.Text("气球提示框4"),
            "   Tolvrik一键重装系统\r\n\r\n接下来的过程无需您的干预\r\n下载完成后会自动重启和安装\r\n您可以点击最小化到后台运行");
  RECT main;
  GetWindowRect(s.Main(), &main);
  // The balloon is expected at the main window's left + 835, top + 25: with the window at (100,
  // 50), the trace line reads Balloon 935,75.
  std::string point = "Balloon " + std::to_string(main.left + 835) + "," + std::to_string(main.top + 25) + "\r\n";
  EXPECT_NE(s.Trace().find(point), std::string::npos) << point << s.Trace();
  EXPECT_EQ(s.Text("标签EX26"), "");
  // No request and an unchanged file show that the image on disk was used as it was.
  EXPECT_EQ(Requests("/w7.gho"), 0);
  EXPECT_EQ(tp::ReadFileBytes("D:\\marvosk\\w7.gho"), "already here");
  e2e::SaveScreenshot(tp::ScratchDir("catalog_e2e_prompt") + "\\prompt.bmp");
}

TEST_F(InstallE2E, StopsWithTheirMessagesBeforeAnyDownload) {
  ASSERT_TRUE(s.StartProgram());
  struct Case {
    int row;
    const char* message;
  } cases[] = {{2, "获取系统下载地址失败！重启软件重试！"},
               {3, "获取系统解析网址地址失败！重启软件重试！"},
               {4, "系统名称含有不允许的字符，已拒绝下载和安装！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Each case first refreshes the list, then confirms the box and checks that the navigation
    // answers before the next row.
    ASSERT_TRUE(s.Refresh()) << s.Trace();
    ASSERT_TRUE(s.ClickInstall(c.row));
    ASSERT_TRUE(MessageShown(c.message)) << s.Trace();
    HWND box = s.WaitForBox();
    ASSERT_NE(box, nullptr);
    Session::Confirm(box);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !s.App().FindWindowByCaption("信息："); }, 5000));
    EXPECT_TRUE(NotBusy());
  }
  EXPECT_EQ(Requests("/w7.gho"), 0);
  // Row 4's name ..\..\evil, taken from D:\marvosk, would end at D:\evil.gho, since .. at the
  // drive root stays at the root.
  EXPECT_FALSE(tp::FileExists("D:\\evil.gho"));
  EXPECT_EQ(s.App().FindWindowByCaption(kPrompt), nullptr);
}

}  // namespace
