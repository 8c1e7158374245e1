// The page-3 reset, in this process: page 2's next button stays disabled until the
// environment checks pass, so the handler is called directly on a real main window.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/handlers.h"
#include "app/main_window.h"
#include "kit/kit.h"

namespace {

TEST(PreInstallPageReset, NextButtonOpensPageThreeAndResetsIt) {
  InitGlobals();
  ASSERT_TRUE(CreateMainWindow());
  kit::Window& ui = MainUi();
  // Leftovers of an earlier visit.
  ui.Tab("选择夹EX1").SetPage(2);
  ui.Label("标签EX13").SetText("当前系统桌面备份3/3");
  ui.Label("标签EX14").SetText("100.00%");
  ui.ProgressBar("进度条EX4").SetPos(100);
  for (const char* box : {"选择框EX1", "选择框EX2", "选择框EX3"}) ui.CheckBox(box).SetChecked(true);

  OnInstallNextClicked();
  EXPECT_EQ(ui.Tab("选择夹EX1").CurrentPage(), 3);
  EXPECT_EQ(ui.Label("标签EX12").Text(), *DataDirectory + "\\备份资料");
  EXPECT_EQ(ui.Label("标签EX13").Text(), "准备备份...");
  EXPECT_EQ(ui.Label("标签EX14").Text(), "0%");
  EXPECT_EQ(ui.ProgressBar("进度条EX4").Pos(), 0);
  for (const char* box : {"选择框EX1", "选择框EX2", "选择框EX3"}) EXPECT_FALSE(ui.CheckBox(box).Checked()) << box;
  EXPECT_TRUE(ui.ImageButton("图片按钮EX7").Enabled());
  ui.Hide();  // the window lives on until this process ends
}

}  // namespace
