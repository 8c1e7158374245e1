// Whether the network answers: one ICMP echo to a public web host.
#pragma once

// The host the network test pings.
inline constexpr char kPingHost[] = "www.baidu.com";

// An echo: the reply's round trip in ms, or -1 (host unknown, no ICMP, no reply in time).
using EchoFn = int (*)(const char* host, int timeoutMs);

// Replaces the echo (nullptr: the real one). For tests.
void SetEchoForTests(EchoFn echo);

// A name lookup: the host's first IPv4 address (network byte order), false when unknown.
using HostLookupFn = bool (*)(const char* host, unsigned long* address);

// Replaces the name lookup of the real echo (nullptr: the real one). For tests.
void SetHostLookupForTests(HostLookupFn lookup);

// The real echo. The name lookup runs on a thread of its own while the caller's window
// messages are dispatched, and is given up after timeoutMs (the result is then -1, as for an
// unknown host); only the echo itself blocks the caller, for up to timeoutMs. Either wait
// ends at once when the program begins to end. With TOLVRIK_ECHO_MS set to a number, no
// echo is sent and that number is the result (lets tests and the demo choose the online or
// offline path).
int SendIcmpEcho(const char* host, int timeoutMs);

// Dispatches pending window messages once, then pings; true only for a round trip above
// 0 ms (a reply timed at 0 ms counts as none).
bool IsNetworkReachable(int timeoutMs = 2000);
