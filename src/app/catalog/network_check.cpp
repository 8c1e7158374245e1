#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include <cstdlib>
#include <string>

#include "app/catalog/network_check.h"
#include "app/message_pump.h"
#include "kit/test_hooks.h"

namespace {

EchoFn g_echo = nullptr;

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
bool ResolveHost(const char* host, IPAddr* addr) {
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

int SendIcmpEcho(const char* host, int timeoutMs) {
  std::string forced = kit::EnvText("TOLVRIK_ECHO_MS");
  if (!forced.empty()) return std::atoi(forced.c_str());

  static IcmpApi api;
  if (!api.send) return -1;
  IPAddr addr = 0;
  if (!ResolveHost(host, &addr)) return -1;
  HANDLE icmp = api.create();
  if (icmp == INVALID_HANDLE_VALUE) return -1;
  char payload[32] = "abcdefghijklmnopqrstuvwabcdefgh";
  alignas(8) char reply[sizeof(ICMP_ECHO_REPLY) + sizeof payload + 64];
  int result = -1;
  DWORD n = api.send(icmp, addr, payload, sizeof payload, nullptr, reply, sizeof reply,
                     static_cast<DWORD>(timeoutMs));
  // A gateway may answer for an unreachable host; only a successful reply counts.
  const ICMP_ECHO_REPLY* r = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply);
  if (n > 0 && r->Status == IP_SUCCESS) result = static_cast<int>(r->RoundTripTime);
  api.close(icmp);
  return result;
}

bool IsNetworkReachable(int timeoutMs) {
  PumpPendingMessages();
  int ms = (g_echo ? g_echo : SendIcmpEcho)(kPingHost, timeoutMs);
  return ms > 0;
}
