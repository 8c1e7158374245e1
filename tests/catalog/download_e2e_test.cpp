// Downloads through the real road: the checks start the download engine.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "app/catalog/image_install.h"
#include "catalog/catalog_e2e_session.h"
#include "support/test_paths.h"
#include "support/test_time.h"

namespace {

namespace tp = testing_paths;
using catalog_e2e::Session;
using catalog_e2e::System;

// Caption of the reboot prompt window, used both to detect it and to close it.
const char kPrompt[] = "系统即将重新启动";

// Each test starts the program against its own throttled site, which serves a two-row catalog and
// a 3 MB image, and begins with the catalog list already filled.
class DownloadE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog_e2e::ClearDataDirectory();
    // 1 MB/s for a 3 MB image: several polls of the progress page (slower where everything is).
    const int rate = static_cast<int>(1048576 / testing_paths::TimeScale());
    ASSERT_TRUE(s.StartSite({"--throttle", std::to_string(rate)}));
    std::string site = s.Site().Url("");
    // Row 1 names a file that is written into FilesDir below; row 2 names missing.gho, which no
    // test writes.
    std::vector<System> systems = {
        {"w7", "Windows 7 旗舰版", "样本", "2024-05-01", "3MB", site + "/w7.gho", "x"},
        {"missing", "服务器上没有", "", "", "", site + "/missing.gho", "x"},
    };
    s.Site().SetRoute("/vip.txt", {200, {}, catalog_e2e::CatalogText(systems)});
    image.resize(3 << 20);
    // The pattern adds the 64 KiB block index to i * 131, so a block shifted by 65536 bytes
    // differs in every byte by one, and the comparison after the download would fail.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>((i * 131 + i / 65536) & 0xFF);
    ASSERT_TRUE(tp::WriteFileBytes(s.FilesDir() + "\\w7.gho", image));
    ASSERT_TRUE(s.StartProgram());
    std::string where;
    ASSERT_TRUE(s.WalkToCatalog(&where)) << "stuck at " << where << "\n" << s.Trace();
    // The list takes its rows on its own thread's turn, after the refresh has ended.
    ASSERT_TRUE(e2e::WaitUntil([&] { return s.Value("超级列表框EX1") == 2; }, 5000)) << s.Value("超级列表框EX1");
  }
  // The wait's result is not checked, so a prompt that stays open does not fail the test here.
  void TearDown() override {
    HWND prompt = s.App().FindWindowByCaption(kPrompt);
    if (prompt) PostMessageA(prompt, WM_CLOSE, 0, 0);
    e2e::WaitUntil([&] { return !s.App().FindWindowByCaption(kPrompt); }, 5000);
    catalog_e2e::ClearDataDirectory();
  }
  // Waits up to 15 s for the trace to log a 信息： box with exactly this text, confirms it, then
  // waits up to 5 s for the box to go; false if any step times out.
  bool BoxWithText(const std::string& text) {
    if (!e2e::WaitUntil([&] { return s.Trace().find("MsgBox 信息：|" + text) != std::string::npos; }, 15000))
      return false;
    HWND box = s.WaitForBox();
    if (!box) return false;
    Session::Confirm(box);
    return e2e::WaitUntil([&] { return !s.App().FindWindowByCaption("信息："); }, 5000);
  }
  // True only if clicking 图片按钮EX3 switches 选择夹EX1 to page 1 within 5 s; while a download runs, the
  // first test sees the click refused with a box instead.
  bool NotBusy() {
    e2e::Click(e2e::FindControl(s.Main(), "图片按钮EX3"));
    return e2e::WaitUntil([&] { return s.Value("选择夹EX1") == 1; }, 5000);
  }

  Session s{::testing::UnitTest::GetInstance()->current_test_info()->name()};  // a site of its own
  std::string image;
};

// One 60 s wait polls the page and gathers every percent text, bar value, speed text and timer
// period seen, until the reboot prompt appears.
TEST_F(DownloadE2E, TheImageIsDownloadedWithProgressThenThePromptOpens) {
  ASSERT_TRUE(s.ClickInstall(1));
  std::set<std::string> percents, speeds;
  std::set<int> bars, periods;
  bool busyRefused = false;
  HWND prompt = nullptr;
  e2e::WaitUntil(
      [&] {
        percents.insert(s.Text("标签EX26"));
        bars.insert(s.Value("进度条EX5"));
        speeds.insert(s.Text("标签EX22"));
        periods.insert(s.Value("时钟1"));
        // A percent text longer than one character marks the download as running. busyRefused
        // stays false if the box is not seen, so the click is tried again on a later poll, and
        // each try blocks this poll for up to 20 s.
        if (!busyRefused && s.Text("标签EX26").size() > 1) {
          // While it downloads, the navigation refuses with its message.
          e2e::Click(e2e::FindControl(s.Main(), "图片按钮EX3"));
          busyRefused = BoxWithText("正在下载系统，无法操作！");
        }
        prompt = s.App().FindWindowByCaption(kPrompt);
        return prompt != nullptr;
      },
      60000);
  ASSERT_NE(prompt, nullptr) << s.Trace();
  EXPECT_TRUE(busyRefused);
  EXPECT_EQ(tp::ReadFileBytes("D:\\marvosk\\w7.gho"), image);
  EXPECT_EQ(s.Value("选择夹EX1"), 5);
  EXPECT_EQ(s.Text("标签EX17"), "Windows 7 旗舰版");
  EXPECT_EQ(s.Text("标签EX19"), "D:\\marvosk\\w7.gho");
  EXPECT_EQ(s.Text("标签EX21"), "3MB");
  EXPECT_EQ(s.Text("标签EX24"), "3MB");
  EXPECT_EQ(s.Text("标签EX26"), "100.00%");
  EXPECT_EQ(s.Value("进度条EX5"), 100);
  // Some poll caught the download half way.
  bool between = false;
  for (const std::string& p : percents) between |= p.size() > 1 && p != "0.00%" && p != "100.00%";
  EXPECT_TRUE(between) << "no intermediate percent seen";
  for (int b : bars) EXPECT_TRUE(b >= 0 && b <= 100) << b;
  // The poll runs every 1000 ms while the image downloads, and stops with it.
  EXPECT_TRUE(periods.count(1000)) << "no poll period of 1000 ms seen";
  EXPECT_EQ(s.Value("时钟1"), 0);
  // The speed label shows rates: two decimals and a unit per second (1.50MB/S).
  speeds.erase("");
  EXPECT_FALSE(speeds.empty());
  for (const std::string& v : speeds) {
    size_t dot = v.find('.');
    // Requires two characters after the dot, then KB/S or MB/S: for 1.50MB/S the dot is at 1, the
    // length is 8 = 1 + 7, and the second compare is 0, so the product is 0.
    EXPECT_TRUE(dot != std::string::npos && v.size() == dot + 7 && v.compare(dot + 3, 4, "KB/S") * v.compare(dot + 3, 4, "MB/S") == 0)
        << v;
  }
  e2e::SaveScreenshot(tp::ScratchDir("catalog_e2e_download") + "\\done.bmp");

  PostMessageA(prompt, WM_CLOSE, 0, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !s.App().FindWindowByCaption(kPrompt); }, 5000));
  EXPECT_TRUE(NotBusy());
  EXPECT_EQ(s.Trace().find("Deploy"), std::string::npos) << "closing the prompt deploys nothing";
}

// Row 2 points at missing.gho, which the site has no file for; the failure must end in its box,
// free the navigation and never open the prompt.
TEST_F(DownloadE2E, AFailedTaskShowsItsMessageAndNoPrompt) {
  ASSERT_TRUE(s.ClickInstall(2));
  EXPECT_TRUE(BoxWithText("下载系统失败：无效的DOWN地址！已下载的部分会保留，再次安装此系统可继续下载。")) << s.Trace();
  EXPECT_TRUE(NotBusy());
  EXPECT_EQ(s.App().FindWindowByCaption(kPrompt), nullptr);
  EXPECT_EQ(s.Trace().find("reboot prompt"), std::string::npos);
}

TEST_F(DownloadE2E, ClosingTheWindowDuringADownloadEndsTheProgramWithoutThePrompt) {
  std::string big(12 << 20, 'g');  // some 12 s at the site's rate: still running at the close
  ASSERT_TRUE(tp::WriteFileBytes(s.FilesDir() + "\\w7.gho", big));
  ASSERT_TRUE(s.ClickInstall(1));
  ASSERT_TRUE(e2e::WaitUntil([&] { return s.Text("标签EX26").size() > 1; }, 15000)) << s.Trace();
  // Closing the main window mid-download raises a 提示 box; confirming it must end the process with
  // exit code 0.
  PostMessageA(s.Main(), WM_CLOSE, 0, 0);
  HWND guard = s.App().WaitForWindow("提示", 10000);
  ASSERT_NE(guard, nullptr);
  Session::Confirm(guard);
  DWORD code = 1;
  ASSERT_TRUE(s.App().WaitExit(15000, &code)) << s.Trace();
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(s.Trace().find("reboot prompt"), std::string::npos) << s.Trace();
  // The saved file must differ from the 12 MB source, so the download did not run to completion.
  EXPECT_NE(tp::ReadFileBytes("D:\\marvosk\\w7.gho"), big);
}

TEST_F(DownloadE2E, ExitFromTheTrayMenuDuringADownloadEndsTheProgramWithoutAQuestion) {
  std::string big(12 << 20, 'g');  // some 12 s at the site's rate: still running at the exit
  ASSERT_TRUE(tp::WriteFileBytes(s.FilesDir() + "\\w7.gho", big));
  ASSERT_TRUE(s.ClickInstall(1));
  ASSERT_TRUE(e2e::WaitUntil([&] { return s.Text("标签EX26").size() > 1; }, 15000)) << s.Trace();
  HWND tray = e2e::FindControl(s.Main(), "托盘图标");
  ASSERT_NE(tray, nullptr);
  PostMessageA(tray, WM_APP + 0x41, 1, WM_RBUTTONUP);
  ASSERT_TRUE(e2e::WaitUntil([&] { return s.Trace().find("PopupMenu ") != std::string::npos; }, 10000));
  // A predicate that is never true makes this a fixed 300 ms pause before the keys are posted.
  e2e::WaitUntil([] { return false; }, 300);
  PostMessageA(s.Main(), WM_KEYDOWN, VK_UP, 1);  // from no selection to the last item, "退出程序"
  // 0xC0000001 is a key-release lParam: repeat count 1, bit 30 set for a key that was down, and
  // bit 31 set for the release.
  PostMessageA(s.Main(), WM_KEYUP, VK_UP, 0xC0000001);
  PostMessageA(s.Main(), WM_KEYDOWN, VK_RETURN, 1);
  PostMessageA(s.Main(), WM_KEYUP, VK_RETURN, 0xC0000001);
  DWORD code = 1;
  ASSERT_TRUE(s.App().WaitExit(15000, &code)) << s.Trace();
  EXPECT_EQ(code, 0u);
  std::string trace = s.Trace();
  EXPECT_NE(trace.find("Exit\r\n"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("MsgBox 提示"), std::string::npos) << "no question on this path";
  EXPECT_EQ(trace.find("reboot prompt"), std::string::npos) << trace;
  // find and rfind agree only when FreeGlobals is logged once or not at all, so a second call
  // fails the check.
  EXPECT_EQ(trace.find("FreeGlobals"), trace.rfind("FreeGlobals"));
  EXPECT_NE(tp::ReadFileBytes("D:\\marvosk\\w7.gho"), big);
}

}  // namespace
