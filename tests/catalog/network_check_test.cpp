#include <gtest/gtest.h>
#include <windows.h>

#include <string>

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
  EXPECT_EQ(g_host, kPingHost);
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

}  // namespace
