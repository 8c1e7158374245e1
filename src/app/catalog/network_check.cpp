#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/bounded_call.h"
#include "app/catalog/network_check.h"
#include "app/message_pump.h"
#include "kit/test_hooks.h"

namespace {

EchoFn g_echo = nullptr;
HostLookupFn g_lookup = nullptr;
// The echo's own wait is bounded by its time-out; this much more covers the call around it.
const DWORD kEchoGraceMs = 500;

using IcmpCreateFileFn = HANDLE(WINAPI*)();
using IcmpCloseHandleFn = BOOL(WINAPI*)(HANDLE);
using IcmpSendEchoFn = DWORD(WINAPI*)(HANDLE, IPAddr, LPVOID, WORD, PIP_OPTION_INFORMATION, LPVOID, DWORD, DWORD);
using WsaStartupFn = int(WINAPI*)(WORD, LPWSADATA);
using WsaCleanupFn = int(WINAPI*)();
using GetHostByNameFn = hostent*(WINAPI*)(const char*);

template <typename Fn>
Fn Lookup(HMODULE m, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name)));
}

// The ICMP functions live in iphlpapi.dll from XP on, in icmp.dll before; both are looked up
// at run time so the program starts even where neither exports them.
struct IcmpApi {
  IcmpCreateFileFn create = nullptr;
  IcmpCloseHandleFn close = nullptr;
  IcmpSendEchoFn send = nullptr;
  IcmpApi() {
    for (const char* dll : {"iphlpapi.dll", "icmp.dll"}) {
      HMODULE m = LoadLibraryA(dll);
      if (!m) continue;
      create = Lookup<IcmpCreateFileFn>(m, "IcmpCreateFile");
      close = Lookup<IcmpCloseHandleFn>(m, "IcmpCloseHandle");
      send = Lookup<IcmpSendEchoFn>(m, "IcmpSendEcho");
      if (create && close && send) return;
      create = nullptr;
      close = nullptr;
      send = nullptr;
    }
  }
};

// The host's first IPv4 address, or false when the name cannot be resolved.
bool ResolveHost(const char* host, unsigned long* addr) {
  HMODULE ws = LoadLibraryA("ws2_32.dll");
  if (!ws) return false;
  auto startup = Lookup<WsaStartupFn>(ws, "WSAStartup");
  auto cleanup = Lookup<WsaCleanupFn>(ws, "WSACleanup");
  auto byName = Lookup<GetHostByNameFn>(ws, "gethostbyname");
  WSADATA wsa;
  bool ok = false;
  if (startup && cleanup && byName && startup(MAKEWORD(2, 2), &wsa) == 0) {
    hostent* he = byName(host);
    if (he && he->h_addrtype == AF_INET && he->h_length == 4 && he->h_addr_list[0]) {
      CopyMemory(addr, he->h_addr_list[0], 4);
      ok = true;
    }
    cleanup();
  }
  FreeLibrary(ws);
  return ok;
}

}  // namespace

void SetEchoForTests(EchoFn echo) { g_echo = echo; }
void SetHostLookupForTests(HostLookupFn lookup) { g_lookup = lookup; }

int SendIcmpEcho(const char* host, int timeoutMs) {
  std::string forced = kit::EnvText("TOLVRIK_ECHO_MS");
  if (!forced.empty()) return std::atoi(forced.c_str());

  static IcmpApi api;
  if (!api.send) return -1;
  const std::string name = host;
  const DWORD timeout = timeoutMs < 0 ? 0 : static_cast<DWORD>(timeoutMs);

  // gethostbyname has no time-out of its own: a lookup that does not finish in time counts
  // as an unknown host.
  struct Lookup {
    unsigned long address = 0;
    bool found = false;
  };
  auto lookup = std::make_shared<Lookup>();
  HostLookupFn resolve = g_lookup ? g_lookup : ResolveHost;
  if (!RunBounded([lookup, name, resolve] { lookup->found = resolve(name.c_str(), &lookup->address); }, timeout,
                  true) ||
      !lookup->found)
    return -1;

  auto result = std::make_shared<int>(-1);
  const IcmpApi icmp = api;
  const IPAddr addr = lookup->address;
  bool answered = RunBounded(
      [result, icmp, addr, timeout] {
        HANDLE h = icmp.create();
        if (h == INVALID_HANDLE_VALUE) return;
        char payload[32] = "abcdefghijklmnopqrstuvwabcdefgh";
        alignas(8) char reply[sizeof(ICMP_ECHO_REPLY) + sizeof payload + 64];
        DWORD n = icmp.send(h, addr, payload, sizeof payload, nullptr, reply, sizeof reply, timeout);
        // A gateway may answer for an unreachable host; only a successful reply counts.
        const ICMP_ECHO_REPLY* r = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply);
        if (n > 0 && r->Status == IP_SUCCESS) *result = static_cast<int>(r->RoundTripTime);
        icmp.close(h);
      },
      timeout + kEchoGraceMs, false);
  return answered ? *result : -1;
}

bool IsNetworkReachable(int timeoutMs) {
  PumpPendingMessages();
  int ms = (g_echo ? g_echo : SendIcmpEcho)(kPingHost, timeoutMs);
  return ms > 0;
}
