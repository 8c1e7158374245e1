// A data window closed between its worker's last file and its ending: the ending is not
// shown once the window has gone. Run in this process with the message box answered by a
// hook; nothing is ticked, so the worker goes straight from its (empty) passes to the end.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/globals.h"
#include "app/handlers.h"
#include "kit/message_box.h"
#include "support/app_driver.h"

namespace {

HWND g_window = nullptr;
std::atomic<bool> g_goneBeforeEnding{false};

// On the worker, after its last file: the user closes the window right then.
void CloseTheWindowNow() {
  PostMessageA(g_window, WM_CLOSE, 0, 0);
  g_goneBeforeEnding = e2e::WaitUntil([] { return !IsWindow(g_window); }, 5000);
}

TEST(DataWindows, AClosingRacingTheLastFileShowsNoCompletionBox) {
  struct Case {
    const char* what;
    bool closeBeforeEnding;
    std::vector<std::string> boxes;
  } cases[] = {
      {"closed between the last file and the ending", true, {}},
      {"left open", false, {"资料备份完成"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> boxes;
    kit::SetMsgBoxHook([&boxes](std::string_view text, std::string_view, kit::MsgButtons) {
      boxes.emplace_back(text);
      return true;
    });
    g_goneBeforeEnding = false;
    SetDataWindowFinishHookForTests(c.closeBeforeEnding ? CloseTheWindowNow : nullptr);

    // The user presses the start button once the window is up.
    std::thread user([] {
      HWND w = nullptr, start = nullptr;
      e2e::WaitUntil(
          [&] {
            w = FindWindowA(nullptr, "备份资料");
            start = w && IsWindowVisible(w) ? e2e::FindControl(w, "按钮1") : nullptr;
            return start != nullptr;
          },
          10000);
      g_window = w;
      e2e::Click(start);
    });
    OpenDataBackupWindow();  // returns once the window has closed
    user.join();
    HANDLE worker = reinterpret_cast<HANDLE>(static_cast<intptr_t>(BackupThreadHandle));
    ASSERT_TRUE(worker);
    ASSERT_EQ(WaitForSingleObject(worker, 10000), WAIT_OBJECT_0);

    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(g_goneBeforeEnding.load(), c.closeBeforeEnding);
    EXPECT_FALSE(IsWindow(g_window));
  }
  SetDataWindowFinishHookForTests(nullptr);
  kit::SetMsgBoxHook(nullptr);
}

}  // namespace
