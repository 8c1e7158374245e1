// The tray icon comes back when the taskbar was not ready for it, and after Explorer restarts.
#include <gtest/gtest.h>
#include <windows.h>

#include "kit/control.h"
#include "kit/tray_icon.h"

namespace {

int g_failAdds = 0;  // how many of the next adds the shell refuses
int g_adds = 0;
bool g_shown = false;

BOOL WINAPI FakeNotify(DWORD message, NOTIFYICONDATAA*) {
  if (message == NIM_DELETE) {
    BOOL had = g_shown;
    g_shown = false;
    return had;
  }
  if (message != NIM_ADD) return g_shown;
  ++g_adds;
  if (g_failAdds > 0) {
    --g_failAdds;
    return FALSE;
  }
  if (g_shown) return FALSE;  // as the shell: an icon of this id exists already
  g_shown = true;
  return TRUE;
}

bool PumpUntil(bool (*done)(const kit::TrayIcon&), const kit::TrayIcon& tray, DWORD ms) {
  DWORD start = GetTickCount();
  while (!done(tray)) {
    if (GetTickCount() - start > ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  return true;
}
bool IsAdded(const kit::TrayIcon& t) { return t.Added(); }
intptr_t Published(const kit::TrayIcon& t) { return reinterpret_cast<intptr_t>(GetPropA(t.Hwnd(), kit::kValueProp)); }

TEST(KitTrayIcon, AnAddThatFailsIsRetriedAndExplorersRestartAddsItAgain) {
  kit::SetTrayNotifyForTests(FakeNotify);
  HWND owner = CreateWindowA("STATIC", "owner", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(owner);
  {
    kit::TrayIcon tray;
    // The taskbar is not ready at the first paint: two refusals, then it takes the icon.
    g_failAdds = 2;
    g_adds = 0;
    EXPECT_FALSE(tray.Add(owner, nullptr, "Tolvrik一键重装系统"));
    EXPECT_FALSE(tray.Added());
    EXPECT_EQ(Published(tray), 0);
    ASSERT_TRUE(PumpUntil(IsAdded, tray, 3 * 1000 + 2000));
    EXPECT_EQ(g_adds, 3);
    EXPECT_TRUE(g_shown);
    EXPECT_EQ(Published(tray), 1);

    // Explorer restarts and refuses once: the icon is lost, then retried until it is back.
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    g_shown = false;
    g_failAdds = 1;
    g_adds = 0;
    SendMessageA(tray.Hwnd(), taskbarCreated, 0, 0);
    EXPECT_FALSE(tray.Added());
    ASSERT_TRUE(PumpUntil(IsAdded, tray, 2 * 1000 + 2000));
    EXPECT_EQ(g_adds, 2);

    // A restart while the icon is shown replaces it with one add.
    g_adds = 0;
    SendMessageA(tray.Hwnd(), taskbarCreated, 0, 0);
    EXPECT_TRUE(tray.Added());
    EXPECT_EQ(g_adds, 1);

    // Once removed, neither a refusal's retry nor a restart brings it back.
    tray.Remove();
    EXPECT_FALSE(g_shown);
    SendMessageA(tray.Hwnd(), taskbarCreated, 0, 0);
    PumpUntil([](const kit::TrayIcon&) { return false; }, tray, 1000 + 300);
    EXPECT_FALSE(tray.Added());
    EXPECT_FALSE(g_shown);
  }
  DestroyWindow(owner);
  kit::SetTrayNotifyForTests(nullptr);
}

}  // namespace
