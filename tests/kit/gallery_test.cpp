// Every control kind in a plain window (the system look of the tool windows) and in a small
// skinned panel, saved as screenshots for review (build/screenshots/kit_*.bmp).
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "support/app_driver.h"
#include "support/test_paths.h"

namespace {
using kit::Kind;

// The balloon has zero size because Show takes its position and text at run time.
const kit::ControlDesc kPlain[] = {
    {"标签1", Kind::Label, 0, 24, 24, 296, 24, "*智能备份，一键备份QQ聊天记录、收藏夹等"},
    {"标签2", Kind::Label, 0, 24, 48, 256, 24, "*超好体验、超高享受！"},
    {"选择框1", Kind::CheckBox, 0, 72, 102, 112, 24, "备份 我的文档"},
    {"选择框2", Kind::CheckBox, 0, 72, 142, 112, 24, "备份 我的收藏夹"},
    {"进度条1", Kind::ProgressBar, 0, 18, 221, 296, 16},
    {"透明标签1", Kind::Label, 0, 156, 221, 32, 16, "0%"},
    {"透明标签2", Kind::Label, 0, 22, 250, 248, 16, "准备备份"},
    {"编辑框1", Kind::Edit, 0, 18, 180, 296, 22, "未发现备份系统，请备份系统后使用！"},
    {"按钮1", Kind::Button, 0, 92, 270, 128, 32, "开始备份"},
    {"气球提示框1", Kind::Balloon, 0, 0, 0, 0, 0},
};
// A 335 x 340 window with the plain system look, named by its caption "备份资料".
const kit::WindowDesc kPlainDesc = {"备份资料", 335, 340, kit::WindowStyle::Plain, false, true, nullptr, 0, nullptr,
                                    kPlain};

const kit::ControlDesc kSkinned[] = {
    {"窗口EX1", Kind::Frame, 0, 0, 0, 296, 198, "", nullptr, kit::kDefaultColor, 14},
    {"图片框EX1", Kind::Picture, 0, 5, 26, 160, 167},
    {"图片框1", Kind::Picture, 0, 160, 26, 66, 79},
    {"图片按钮EX1", Kind::ImageButton, 0, 176, 130, 100, 32, "下一步"},
    {"标签1", Kind::Label, 0, 176, 166, 110, 20, "透明标签", nullptr, 0x0000FF},
};
// A 296 x 198 panel with no caption whose frame control covers the whole client area.
const kit::WindowDesc kSkinnedDesc = {"", 296, 198, kit::WindowStyle::PlainMin, true, false, nullptr, 0, nullptr,
                                      kSkinned};

// The condition never holds, so this always waits the full ms.
void Pump(int ms) {
  e2e::WaitUntil([] { return false; }, ms);
}

TEST(KitGallery, PlainAndSkinnedWindowsLookFinished) {
  auto plain = kit::Window::Create(kPlainDesc);
  ASSERT_TRUE(plain);
  plain->CheckBox("选择框1").SetChecked(true);
  plain->ProgressBar("进度条1").SetPos(64);
  plain->Label("透明标签1").SetText("64%");
  // 255 is COLORREF red (RGB(255, 0, 0)); the check further down expects the same value back.
  plain->Edit("编辑框1").SetColor(255);
  plain->Show();
  auto panel = kit::Window::Create(kSkinnedDesc);
  ASSERT_TRUE(panel);
  panel->Show();
  // Moves the panel to screen point 20, 20 and keeps its size and z order.
  SetWindowPos(panel->Hwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const char kTip[] = "   Tolvrik一键重装系统\r\n\r\n接下来的过程无需您的干预\r\n下载完成后会自动重启和安装";
  RECT r = plain->ScreenRect();
  // The tip is placed 300 pixels right of and 25 below the window's top-left corner on the screen.
  plain->Balloon("气球提示框1").Show(r.left + 300, r.top + 25, kTip);
  Pump(400);
  EXPECT_TRUE(plain->Balloon("气球提示框1").Showing());
  HWND tipControl = plain->Balloon("气球提示框1").Hwnd();
  EXPECT_EQ(e2e::WindowText(tipControl), kTip);
  // The balloon's value property is 1 while it is showing.
  EXPECT_EQ(reinterpret_cast<intptr_t>(GetPropA(tipControl, kit::kValueProp)), 1);
  // Two levels up from the binaries directory; CreateDirectoryA fails when the directory already
  // exists, and that result is ignored.
  std::string dir = testing_paths::BinDir() + "\\..\\..\\screenshots";
  CreateDirectoryA(dir.c_str(), nullptr);
  EXPECT_TRUE(e2e::SaveScreenshot(dir + "\\kit_gallery.bmp"));
  // The edit box keeps its text colour for the system's colour messages.
  EXPECT_EQ(plain->Edit("编辑框1").Color(), 255u);
  plain->Balloon("气球提示框1").Hide();
  EXPECT_FALSE(plain->Balloon("气球提示框1").Showing());
  plain->Destroy();
  panel->Destroy();
  Pump(50);
}

}  // namespace
