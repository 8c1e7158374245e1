// The ends of a data window's runs, in this process with the message box answered by a hook;
// nothing is ticked, so a worker goes straight from its (empty) passes to the end. A window
// closed between its worker's last file and its ending shows no ending; a run started while
// an earlier run's completion box is up is not stopped when that box is dismissed.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/globals.h"
#include "app/handlers.h"
#include "kit/message_box.h"
#include "kit/ui_channel.h"
#include "support/app_driver.h"
#include "support/test_time.h"

namespace {

HWND g_window = nullptr;

DWORD Bound(int ms) { return static_cast<DWORD>(testing_paths::TestTimeoutMs(ms)); }
std::atomic<bool> g_goneBeforeEnding{false};

// The user presses the start button of the window captioned `caption` once it is up.
std::thread PressStartWhenUp(const char* caption) {
  return std::thread([caption] {
    HWND w = nullptr, start = nullptr;
    e2e::WaitUntil(
        [&] {
          w = FindWindowA(nullptr, caption);
          start = w && IsWindowVisible(w) ? e2e::FindControl(w, "按钮1") : nullptr;
          return start != nullptr;
        },
        10000);
    if (!start) {
      // Never pressed: close the window so that the test fails instead of waiting forever.
      if (w) PostMessageA(w, WM_CLOSE, 0, 0);
      return;
    }
    g_window = w;
    e2e::Click(start);
  });
}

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

    g_window = nullptr;
    std::thread user = PressStartWhenUp("备份资料");
    OpenDataBackupWindow();  // returns once the window has closed
    user.join();
    ASSERT_TRUE(g_window) << "the window never came up";
    HANDLE worker = reinterpret_cast<HANDLE>(static_cast<intptr_t>(BackupThreadHandle));
    ASSERT_TRUE(worker);
    ASSERT_EQ(WaitForSingleObject(worker, Bound(10000)), WAIT_OBJECT_0);

    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(g_goneBeforeEnding.load(), c.closeBeforeEnding);
    EXPECT_FALSE(IsWindow(g_window));
  }
  SetDataWindowFinishHookForTests(nullptr);
  kit::SetMsgBoxHook(nullptr);
}

HANDLE g_firstWorker = nullptr;
HANDLE g_secondAtItsEnd = CreateEventA(nullptr, TRUE, FALSE, nullptr);
HANDLE g_uiCaughtUp = CreateEventA(nullptr, TRUE, FALSE, nullptr);
std::atomic<int> g_finishes{0};

// On each worker after its passes. The second run waits there until the first run's worker
// has ended and the UI thread has handled whatever that worker's ending asked of it.
void HoldTheSecondRun() {
  if (++g_finishes != 2) return;
  SetEvent(g_secondAtItsEnd);
  WaitForSingleObject(g_firstWorker, Bound(10000));
  kit::RunOnUi([] { SetEvent(g_uiCaughtUp); });
  WaitForSingleObject(g_uiCaughtUp, Bound(3000));
}

TEST(DataWindows, AStartWhileTheCompletionBoxIsUpRunsToItsOwnEnding) {
  struct Case {
    const char* caption;
    void (*open)();
    volatile int* threadHandle;
    const char* finalText;
    const char* box;
  } cases[] = {
      {"备份资料", OpenDataBackupWindow, &BackupThreadHandle, "备份完成", "资料备份完成"},
      {"恢复资料", OpenDataRestoreWindow, &RestoreThreadHandle, "恢复完成", "恢复备份完成"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    g_finishes = 0;
    ResetEvent(g_secondAtItsEnd);
    ResetEvent(g_uiCaughtUp);
    std::mutex mu;
    std::vector<std::string> boxes;
    bool openAtSecondBox = false;
    std::string statusAtSecondBox;
    kit::SetMsgBoxHook([&](std::string_view text, std::string_view, kit::MsgButtons) {
      size_t n;
      {
        std::lock_guard<std::mutex> lock(mu);
        boxes.emplace_back(text);
        n = boxes.size();
      }
      if (n == 1) {
        // The first run's box is up: the user presses start again, and dismisses the box
        // once the second run has copied everything.
        g_firstWorker = OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId());
        e2e::Click(e2e::FindControl(g_window, "按钮1"));
        WaitForSingleObject(g_secondAtItsEnd, Bound(10000));
      } else {
        openAtSecondBox = IsWindow(g_window);
        statusAtSecondBox = e2e::ControlText(g_window, "透明标签2");
      }
      return true;
    });
    SetDataWindowFinishHookForTests(HoldTheSecondRun);

    g_window = nullptr;
    std::thread user = PressStartWhenUp(c.caption);
    c.open();  // returns once the window has closed
    user.join();
    ASSERT_TRUE(g_window) << "the window never came up";
    HANDLE worker = reinterpret_cast<HANDLE>(static_cast<intptr_t>(*c.threadHandle));
    ASSERT_TRUE(worker);
    ASSERT_EQ(WaitForSingleObject(worker, Bound(15000)), WAIT_OBJECT_0);
    ASSERT_TRUE(g_firstWorker);
    EXPECT_EQ(WaitForSingleObject(g_firstWorker, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(g_firstWorker);
    g_firstWorker = nullptr;

    // The second run ends as a run does: its final text, its own box, then the window closes.
    EXPECT_EQ(g_finishes.load(), 2);
    EXPECT_EQ(boxes, (std::vector<std::string>{c.box, c.box}));
    EXPECT_TRUE(openAtSecondBox) << "the first box closed the window under the second run";
    EXPECT_EQ(statusAtSecondBox, c.finalText);
    EXPECT_FALSE(IsWindow(g_window));
  }
  SetDataWindowFinishHookForTests(nullptr);
  kit::SetMsgBoxHook(nullptr);
}

}  // namespace
