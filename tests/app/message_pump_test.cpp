/*
 * Checks DelayWithMessagePump: a zero count returns at once, the count is scaled by a unit, posted
 * messages are dispatched in order during the wait, WM_QUIT stays queued, nested waits end by
 * their own timer, and the call works on a worker thread. A message-only Recorder window logs
 * every message at or above WM_APP into vectors owned by the fixture, which SetUp wires in through
 * static pointers. SetUp also empties the thread's queue so no earlier test's messages get
 * dispatched into the next test's log.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "app/message_pump.h"
#include "support/test_time.h"

namespace {

// A message-only window that records the messages it receives.
struct Recorder {
  HWND hwnd = nullptr;
  // Static because Proc is a static callback with no instance to reach; they stay null until SetUp
  // points them at the fixture's vectors.
  static std::vector<UINT>* log;
  static std::vector<DWORD>* nestedWaits;

  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m >= WM_APP) {
      log->push_back(m);
      // Dispatching WM_APP + 50 starts a 60 ms wait inside the handler and records how long it
      // took, which the nested-call test reads.
      if (m == WM_APP + 50) {  // a handler that waits itself
        DWORD t0 = GetTickCount();
        DelayWithMessagePump(60);
        nestedWaits->push_back(GetTickCount() - t0);
      }
      return 0;
    }
    return DefWindowProcA(h, m, w, l);
  }
  Recorder() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PumpRecorder";
    // The class is registered again by every fixture; later registrations fail because the class
    // already exists, and the window below is still created from the first registration.
    RegisterClassA(&wc);
    // HWND_MESSAGE gives a window that only receives posted messages, queued on the thread that
    // created it.
    hwnd = CreateWindowA("PumpRecorder", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  }
  ~Recorder() { DestroyWindow(hwnd); }
};
std::vector<UINT>* Recorder::log = nullptr;
std::vector<DWORD>* Recorder::nestedWaits = nullptr;

class MessagePumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::log = &log;
    Recorder::nestedWaits = &nested;
    MSG m;
    // The queue is emptied after the pointers are set, so a message still pending from an earlier
    // test is removed here rather than logged.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
  std::vector<UINT> log;
  std::vector<DWORD> nested;
  Recorder rec;
};

// Unsigned subtraction keeps the result right across a tick-count wrap.
DWORD Elapsed(DWORD t0) { return GetTickCount() - t0; }

DWORD WINAPI PostFiveMessages(LPVOID p) {
  HWND h = static_cast<HWND>(p);
  // The pause lets the main thread enter its wait first, so all five posts arrive while it is
  // pumping.
  Sleep(30);
  for (UINT i = 1; i <= 5; ++i) PostMessageA(h, WM_APP + i, 0, 0);
  return 0;
}

DWORD WINAPI TimedWorkerWait(LPVOID p) {
  DWORD t0 = GetTickCount();
  DelayWithMessagePump(80);
  *static_cast<DWORD*>(p) = GetTickCount() - t0;
  return 0;
}

TEST_F(MessagePumpTest, ZeroCountReturnsAtOnceWithoutDispatching) {
  PostMessageA(rec.hwnd, WM_APP + 1, 0, 0);
  DWORD t0 = GetTickCount();
  EXPECT_TRUE(DelayWithMessagePump(0));
  EXPECT_LT(Elapsed(t0), static_cast<DWORD>(testing_paths::TestTimeoutMs(50)));
  EXPECT_TRUE(log.empty());
}

TEST_F(MessagePumpTest, UnitsAreMillisecondsPerCount) {
  // Each case expects count × unit milliseconds. For example, 30 × 7 = 210 ms falls within the
  // minimum of 200 ms, and the upper limit is minMs plus TestTimeoutMs(maxMs − minMs).
  struct Case { int count, unit; DWORD minMs, maxMs; } cases[] = {
      {120, 0, 110, 400},  // milliseconds
      {30, 7, 200, 500},   // unit 7: 7 ms per count
      {1, 1, 990, 1400},   // seconds
  };
  for (const Case& c : cases) {
    DWORD t0 = GetTickCount();
    EXPECT_TRUE(DelayWithMessagePump(c.count, c.unit));
    DWORD e = Elapsed(t0);
    EXPECT_GE(e, c.minMs) << c.count << " x unit " << c.unit;
    EXPECT_LE(e, c.minMs + static_cast<DWORD>(testing_paths::TestTimeoutMs(c.maxMs - c.minMs)))
        << c.count << " x unit " << c.unit;
  }
}

TEST_F(MessagePumpTest, DispatchesInArrivalOrderAndLeavesQuitQueued) {
  // Messages posted from another thread while we wait.
  HWND target = rec.hwnd;
  HANDLE t = CreateThread(nullptr, 0, PostFiveMessages, target, 0, nullptr);
  DelayWithMessagePump(testing_paths::TestTimeoutMs(200));  // long enough for the thread to start
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  EXPECT_EQ(log, (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_APP + 3, WM_APP + 4, WM_APP + 5}));

  log.clear();
  PostMessageA(rec.hwnd, WM_APP + 7, 0, 0);
  // The posted WM_QUIT is only retrieved once no other posted message is left, so WM_APP + 8,
  // posted after it, is still dispatched first.
  PostQuitMessage(5);
  PostMessageA(rec.hwnd, WM_APP + 8, 0, 0);
  DWORD t0 = GetTickCount();
  DelayWithMessagePump(100);
  // The wait still lasts its full 100 ms even though a quit is pending.
  EXPECT_GE(Elapsed(t0), 90u);
  // Both were dispatched by the wait itself, not by the drain below.
  EXPECT_EQ(log, (std::vector<UINT>{WM_APP + 7, WM_APP + 8}));
  MSG m;
  bool sawQuit = false;
  // The quit must come out here with its exit code 5, showing the wait did not consume it.
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) { sawQuit = true; EXPECT_EQ(m.wParam, 5u); }
    else DispatchMessageA(&m);
  }
  EXPECT_TRUE(sawQuit) << "the quit message must stay queued for the message loop";
}

TEST_F(MessagePumpTest, NestedCallEndsByItsOwnTimer) {
  PostMessageA(rec.hwnd, WM_APP + 50, 0, 0);
  DWORD t0 = GetTickCount();
  // The 20 ms outer wait dispatches WM_APP + 50, whose handler blocks in its own 60 ms wait; 55 ms
  // leaves room for tick granularity.
  DelayWithMessagePump(20);
  DWORD outer = Elapsed(t0);
  ASSERT_EQ(nested.size(), 1u);
  EXPECT_GE(nested[0], 55u);
  EXPECT_LT(nested[0], 300u);
  // The outer wait resumes only after the inner handler returned.
  EXPECT_GE(outer, nested[0]);
}

TEST_F(MessagePumpTest, WorksOnAWorkerThread) {
  DWORD elapsed = 0;
  // The worker has its own message queue; 75 ms rather than 80 ms allows for tick granularity.
  HANDLE t = CreateThread(nullptr, 0, TimedWorkerWait, &elapsed, 0, nullptr);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  EXPECT_GE(elapsed, 75u);
}

}  // namespace
