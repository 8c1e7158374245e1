// Whether the network answers: one ICMP echo to a public web host.
#pragma once

// The host the network test pings.
inline constexpr char kPingHost[] = "www.baidu.com";

// An echo: the reply's round trip in ms, or -1 (host unknown, no ICMP, no reply in time).
using EchoFn = int (*)(const char* host, int timeoutMs);

// Replaces the echo (nullptr: the real one). For tests.
void SetEchoForTests(EchoFn echo);

// The real echo. With TOLVRIK_ECHO_MS set to a number, no echo is sent and that number is
// the result (lets tests and the demo choose the online or offline path).
int SendIcmpEcho(const char* host, int timeoutMs);

// Dispatches pending window messages once, then pings; true only for a round trip above
// 0 ms (a reply timed at 0 ms counts as none).
bool IsNetworkReachable(int timeoutMs = 2000);
