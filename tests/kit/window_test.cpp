// Windows built from descriptions: named child windows, texts, properties, pages, events,
// thread-safe setters and the modal loop.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "kit/control_name.h"
#include "kit/kit.h"
#include "support/test_time.h"

namespace {
using kit::Kind;

// Each entry gives name, kind, page, x, y, width, height, then text and further options. A nonzero
// page places the control on that page of 选择夹1, which the tests check for pages 1 and 2. The
// kit::kDisabled flag makes 图片按钮1 start disabled.
const kit::ControlDesc kControls[] = {
    {"标签1", Kind::Label, 0, 10, 10, 120, 20, "你好"},
    {"按钮1", Kind::Button, 0, 10, 40, 80, 28, "开始"},
    {"选择夹1", Kind::Tab, 0, 0, 80, 300, 200},
    {"进度条1", Kind::ProgressBar, 1, 10, 10, 200, 12},
    {"选择框1", Kind::CheckBox, 1, 10, 40, 120, 24, "备份 我的文档"},
    {"图片框1", Kind::Picture, 2, 10, 10, 24, 24, "", "pending"},
    {"图片按钮1", Kind::ImageButton, 2, 10, 50, 100, 30, "下一步", nullptr, kit::kDefaultColor, 0, kit::kDisabled},
    {"时钟1", Kind::Timer, 0, 0, 0, 0, 0},
    {"编辑框1", Kind::Edit, 0, 140, 10, 150, 22, "C:\\a.gho"},
    {"通用对话框1", Kind::FileDialog, 0, 0, 0, 0, 0, "(GHO文件)*.gho|*.gho"},
};
// Names 选择夹1 as the window's paged control. Later tests copy this description and change
// deferHiddenPages.
const kit::WindowDesc kDesc = {"测试窗口", 320, 300, kit::WindowStyle::Plain, true, true, "选择夹1", 2, nullptr,
                               kControls};

// Controls publish their value as a window property. Reading it shows what the window side holds,
// as distinct from the model.
intptr_t Value(HWND h) { return reinterpret_cast<intptr_t>(GetPropA(h, kit::kValueProp)); }
std::string Text(HWND h) {
  char buf[256] = {};
  GetWindowTextA(h, buf, sizeof buf);
  return buf;
}
// Handles every pending message, which applies updates queued by workers and deferred work.
void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}
// Sent rather than posted, so the handler has run by the time this returns and the test can check
// straight away.
void ClickAt(HWND h) {
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

TEST(KitWindow, ControlsAreNamedChildWindowsShowingTheirModel) {
  auto w = kit::Window::Create(kDesc);
  ASSERT_TRUE(w);
  w->Show();
  HWND label = w->Label("标签1").Hwnd();
  ASSERT_TRUE(label);
  EXPECT_EQ(kit::GetControlName(label), "标签1");
  EXPECT_EQ(Text(label), "你好");
  // Page-1 controls are children of the tab's page panel, not of the window.
  EXPECT_EQ(GetParent(w->ProgressBar("进度条1").Hwnd()), w->Tab("选择夹1").PagePanel(1));

  w->Label("标签1").SetText("版本：2.2");
  w->Label("标签1").SetColor(255);
  EXPECT_EQ(Text(label), "版本：2.2") << "on the UI thread the window follows at once";
  EXPECT_EQ(reinterpret_cast<uintptr_t>(GetPropA(label, kit::kColorProp)), 255u);
  w->ProgressBar("进度条1").SetPos(150);
  // SetPos clamps the value: 150 becomes 100, both in the model and in the published property.
  EXPECT_EQ(w->ProgressBar("进度条1").Pos(), 100);
  EXPECT_EQ(Value(w->ProgressBar("进度条1").Hwnd()), 100);
  // A picture's window text is the name of the picture it shows.
  EXPECT_EQ(Text(w->Picture("图片框1").Hwnd()), "pending");
  w->Picture("图片框1").SetPicture("loading");
  EXPECT_EQ(Text(w->Picture("图片框1").Hwnd()), "loading");
  HWND image = w->ImageButton("图片按钮1").Hwnd();
  EXPECT_FALSE(IsWindowEnabled(image));
  w->ImageButton("图片按钮1").SetEnabled(true);
  w->ImageButton("图片按钮1").SetSelected(true);
  EXPECT_TRUE(IsWindowEnabled(image));
  // A selected image button publishes the value 1.
  EXPECT_EQ(Value(image), 1);

  // Pages: only the current page's controls are visible.
  Pump();
  EXPECT_TRUE(IsWindowVisible(w->ProgressBar("进度条1").Hwnd()));
  EXPECT_FALSE(IsWindowVisible(image));
  w->Tab("选择夹1").SetPage(2);
  EXPECT_EQ(w->Tab("选择夹1").CurrentPage(), 2);
  EXPECT_EQ(Value(w->Tab("选择夹1").Hwnd()), 2);
  EXPECT_FALSE(IsWindowVisible(w->ProgressBar("进度条1").Hwnd()));
  EXPECT_TRUE(IsWindowVisible(image));
  // Only pages 1 and 2 exist. Asking for page 3 leaves the current page unchanged.
  w->Tab("选择夹1").SetPage(3);  // no such page
  EXPECT_EQ(w->Tab("选择夹1").CurrentPage(), 2);

  EXPECT_EQ(w->Find("标签99"), nullptr);
  EXPECT_EQ(w->Edit("编辑框1").Text(), "C:\\a.gho");
  EXPECT_EQ(Text(w->Edit("编辑框1").Hwnd()), "C:\\a.gho");
  w->Destroy();
  Pump();
  // Alive turns false once the destroy messages have been handled.
  EXPECT_FALSE(w->Alive());
}

TEST(KitWindow, DeferredPagesAreMadeWhenShownOrAfterTheFirstPaint) {
  kit::WindowDesc desc = kDesc;
  desc.deferHiddenPages = true;
  auto w = kit::Window::Create(desc);
  ASSERT_TRUE(w);
  kit::ImageButton& later = w->ImageButton("图片按钮1");  // page 2
  EXPECT_TRUE(w->ProgressBar("进度条1").Hwnd()) << "page 1 is made at once";
  // With deferHiddenPages set, page-2 controls have no window until their page is shown.
  EXPECT_EQ(later.Hwnd(), nullptr);
  // The text is kept in the model and applied when the window is made.
  later.SetText("完成");  // the model waits for the window
  w->Tab("选择夹1").SetPage(2);
  ASSERT_TRUE(later.Hwnd());
  EXPECT_EQ(Text(later.Hwnd()), "完成");
  EXPECT_EQ(kit::GetControlName(later.Hwnd()), "图片按钮1");
  w->Destroy();
  Pump();

  auto v = kit::Window::Create(desc);
  ASSERT_TRUE(v);
  v->Show();
  DWORD start = GetTickCount();
  const DWORD bound = testing_paths::TestTimeoutMs(2000);
  // Polls with a bound scaled by TestTimeoutMs, so a slow machine is given more time before the
  // check fails.
  while (!v->ImageButton("图片按钮1").Hwnd() && GetTickCount() - start < bound) {
    Pump();
    Sleep(5);
  }
  EXPECT_TRUE(v->ImageButton("图片按钮1").Hwnd()) << "made after the first paint";
  v->Destroy();
  Pump();
}

TEST(KitWindow, ClicksReachTheirHandlersOnlyWhileEnabled) {
  auto w = kit::Window::Create(kDesc);
  ASSERT_TRUE(w);
  int clicks = 0, checks = 0;
  w->OnClick("按钮1", [&] { ++clicks; });
  w->OnClick("选择框1", [&] { ++checks; });
  HWND button = w->Button("按钮1").Hwnd();
  ClickAt(button);
  EXPECT_EQ(clicks, 1);
  w->Button("按钮1").SetEnabled(false);
  ClickAt(button);  // a message posted to a disabled window still arrives: the kit refuses it
  EXPECT_EQ(clicks, 1);
  ClickAt(w->CheckBox("选择框1").Hwnd());
  EXPECT_TRUE(w->CheckBox("选择框1").Checked());
  // A click toggles the check box on and publishes the value 1.
  EXPECT_EQ(Value(w->CheckBox("选择框1").Hwnd()), 1);
  EXPECT_EQ(checks, 1);
  w->Destroy();
  Pump();
}

TEST(KitWindow, WorkerSettersNeverWaitAndTheUiThreadCatchesUp) {
  auto w = kit::Window::Create(kDesc);
  ASSERT_TRUE(w);
  kit::Label& label = w->Label("标签1");
  // The UI thread is not pumping while the worker writes: the worker must not block.
  std::atomic<bool> done{false};
  // The UI thread sits in join and never pumps. If any setter waited for the UI thread, join would
  // never return.
  std::thread worker([&] {
    for (int i = 1; i <= 1000; ++i) {
      label.SetText("第" + std::to_string(i) + "项");
      w->ProgressBar("进度条1").SetPos(i % 101);
      w->Tab("选择夹1").SetPage(2);
    }
    done = true;
  });
  worker.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(label.Text(), "第1000项") << "the model is updated at once";
  EXPECT_EQ(Text(label.Hwnd()), "你好") << "the window waits for the UI thread";
  Pump();
  EXPECT_EQ(Text(label.Hwnd()), "第1000项");
  // The last position written is 1000 % 101 = 91.
  EXPECT_EQ(Value(w->ProgressBar("进度条1").Hwnd()), 1000 % 101);
  // The style bit is read instead of IsWindowVisible because the window itself was never shown, so
  // IsWindowVisible would report false for every child.
  EXPECT_TRUE(GetWindowLongA(w->Tab("选择夹1").PagePanel(2), GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongA(w->Tab("选择夹1").PagePanel(1), GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(w->Tab("选择夹1").CurrentPage(), 2);

  // A worker writing after the window is gone changes only the model.
  w->Destroy();
  Pump();
  // After Destroy, a setter from a worker changes only the model and touches no window.
  std::thread late([&] { label.SetText("late"); });
  late.join();
  EXPECT_EQ(label.Text(), "late");
  Pump();
}

TEST(KitWindow, TimerFiresAtItsPeriodUntilStopped) {
  auto w = kit::Window::Create(kDesc);
  ASSERT_TRUE(w);
  int ticks = 0;
  w->OnTimer("时钟1", [&] {
    // The handler stops its own timer during the third tick.
    if (++ticks == 3) w->Timer("时钟1").SetPeriod(0);
  });
  // The period is set from another thread; Period reports 20 immediately afterwards.
  std::thread([&] { w->Timer("时钟1").SetPeriod(20); }).join();  // from a worker
  EXPECT_EQ(w->Timer("时钟1").Period(), 20);
  // Three ticks, then none however long the window keeps pumping.
  DWORD start = GetTickCount();
  const DWORD bound = testing_paths::TestTimeoutMs(600);
  while (ticks < 3 && GetTickCount() - start < bound) {
    Pump();
    Sleep(5);
  }
  start = GetTickCount();
  // A further 300 ms of pumping shows that no more ticks arrive after the stop.
  while (GetTickCount() - start < 300) {
    Pump();
    Sleep(5);
  }
  EXPECT_EQ(ticks, 3);
  // A stopped timer publishes period 0.
  EXPECT_EQ(Value(w->Timer("时钟1").Hwnd()), 0);
  w->Destroy();
  Pump();
}

TEST(KitWindow, ModalLoopReturnsWhenTheWindowClosesAndHonoursTheClosingHook) {
  auto owner = kit::Window::Create(kDesc);
  ASSERT_TRUE(owner);
  owner->Show();
  auto dialog = kit::Window::Create(kDesc);
  ASSERT_TRUE(dialog);
  int asked = 0;
  // The hook refuses the first close it is asked about and accepts the second, so asked ends at 2.
  dialog->OnClosing([&] { return ++asked >= 2; });  // refuses the first close
  bool ownerDisabledMeanwhile = false;
  // One tick makes two close requests: a posted Esc and a direct Close. Together they exercise
  // both a refusal and an acceptance.
  dialog->OnTimer("时钟1", [&] {
    // Read during the modal loop: RunModal keeps the owner disabled while the dialog runs.
    ownerDisabledMeanwhile = !IsWindowEnabled(owner->Hwnd());
    PostMessageA(dialog->Hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);  // Esc closes this window
    dialog->Close();
    dialog->Timer("时钟1").SetPeriod(0);
  });
  dialog->Timer("时钟1").SetPeriod(30);
  dialog->RunModal();
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(dialog->Alive());
  EXPECT_TRUE(ownerDisabledMeanwhile);
  // The owner is enabled again once RunModal has returned.
  EXPECT_TRUE(IsWindowEnabled(owner->Hwnd()));
  owner->Destroy();
  Pump();
}

TEST(KitWindow, FileDialogAnswersFromTheTestSetting) {
  auto w = kit::Window::Create(kDesc);
  ASSERT_TRUE(w);
  kit::FileDialog& d = w->FileDialog("通用对话框1");
  EXPECT_EQ(d.FileName(), "");
  // TOLVRIK_OPEN_FILE answers Open without showing a dialog. A path counts as the chosen file and
  // "-" counts as a cancel.
  SetEnvironmentVariableA("TOLVRIK_OPEN_FILE", "D:\\marvosk\\qrx.gho");
  EXPECT_TRUE(d.Open("D:\\marvosk"));
  EXPECT_EQ(d.FileName(), "D:\\marvosk\\qrx.gho");
  SetEnvironmentVariableA("TOLVRIK_OPEN_FILE", "-");
  EXPECT_FALSE(d.Open("D:\\marvosk"));
  EXPECT_EQ(d.FileName(), "D:\\marvosk\\qrx.gho") << "a cancel keeps the last choice";
  SetEnvironmentVariableA("TOLVRIK_OPEN_FILE", nullptr);
  w->Destroy();
  Pump();
}

TEST(KitMessageBox, HookAnswersAndAWorkerBoxBlocksOnlyTheWorker) {
  std::string seen;
  // The hook takes the place of the message box and supplies its answer: true only for Ok boxes,
  // so the OkCancel call below returns false.
  kit::SetMsgBoxHook([&](std::string_view text, std::string_view caption, kit::MsgButtons b) {
    seen = std::string(caption) + "|" + std::string(text) + (b == kit::MsgButtons::OkCancel ? "|okcancel" : "");
    return b == kit::MsgButtons::Ok;
  });
  EXPECT_TRUE(kit::MsgBox("资料备份完成"));
  // With no caption given, MsgBox uses "信息：".
  EXPECT_EQ(seen, "信息：|资料备份完成");
  EXPECT_FALSE(kit::MsgBox("正在下载系统中，关闭程序将会中断下载！", "提示", kit::MsgButtons::OkCancel));
  EXPECT_EQ(seen, "提示|正在下载系统中，关闭程序将会中断下载！|okcancel");
  kit::SetMsgBoxHook(nullptr);
}

}  // namespace
