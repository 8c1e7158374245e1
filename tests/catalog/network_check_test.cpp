#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "app/catalog/network_check.h"

namespace {

int g_result = 0;
std::string g_host;
int g_timeout = 0;

int FakeEcho(const char* host, int timeoutMs) {
  g_host = host;
  g_timeout = timeoutMs;
  return g_result;
}

TEST(NetworkCheck, OnlyARoundTripAboveZeroCounts) {
  SetEchoForTests(FakeEcho);
  struct Case {
    int echo;
    bool reachable;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {35, true}, {2000, true}};
  for (const Case& c : cases) {
    g_result = c.echo;
    EXPECT_EQ(IsNetworkReachable(), c.reachable) << c.echo;
  }
  EXPECT_EQ(g_host, "www.baidu.com");
  EXPECT_EQ(g_timeout, 2000);
  IsNetworkReachable(500);
  EXPECT_EQ(g_timeout, 500);
  SetEchoForTests(nullptr);
}

TEST(NetworkCheck, TestSettingReplacesTheEcho) {
  SetEnvironmentVariableA("TOLVRIK_ECHO_MS", "7");
  EXPECT_EQ(SendIcmpEcho("host.invalid", 2000), 7);
  EXPECT_TRUE(IsNetworkReachable());
  SetEnvironmentVariableA("TOLVRIK_ECHO_MS", "0");
  EXPECT_FALSE(IsNetworkReachable());
  SetEnvironmentVariableA("TOLVRIK_ECHO_MS", nullptr);
}

TEST(NetworkCheck, RealEchoReachesLoopback) {
  // Loopback answers in 0-1 ms (so the program would count it as no answer under Wine);
  // what matters here is that the ICMP functions are found and a reply is read.
  int ms = SendIcmpEcho("127.0.0.1", 2000);
  EXPECT_GE(ms, 0);
  EXPECT_LT(ms, 1000);
}

bool SlowLookup(const char*, unsigned long* address) {
  Sleep(6000);  // a resolver that does not answer
  *address = 0x0100007F;
  return true;
}

TEST(NetworkCheck, ASlowNameLookupIsBoundedAndTheWindowKeepsAnswering) {
  SetEnvironmentVariableA("TOLVRIK_ECHO_MS", nullptr);
  SetHostLookupForTests(SlowLookup);
  // A window of this thread, posted to from another thread while the lookup waits: the
  // check must dispatch it then, not only after the lookup.
  HWND window = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  const UINT ping = WM_APP + 7;
  static DWORD handledAt = 0;
  handledAt = 0;
  auto proc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_APP + 7) handledAt = GetTickCount();
    return DefWindowProcA(h, m, w, l);
  };
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+proc));
  std::thread poster([window, ping] {
    Sleep(300);
    PostMessageA(window, ping, 0, 0);
  });

  DWORD start = GetTickCount();
  int ms = SendIcmpEcho("slow.invalid", 2000);
  DWORD spent = GetTickCount() - start;
  poster.join();
  EXPECT_EQ(ms, -1) << "no answer, as for an unknown host";
  EXPECT_GE(spent, 1900u);
  EXPECT_LT(spent, 3000u) << "the lookup is given up with the echo's 2000 ms";
  ASSERT_NE(handledAt, 0u);
  EXPECT_LT(handledAt - start, 1500u) << "messages were dispatched during the lookup";
  EXPECT_FALSE(IsNetworkReachable());
  DestroyWindow(window);
  SetHostLookupForTests(nullptr);
}

}  // namespace
