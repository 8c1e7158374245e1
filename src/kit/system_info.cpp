/*
 * Fills a SystemInfo record from Win32 calls and environment variables. A field keeps its default
 * (empty text or 0) when its call fails. osBits is set to 32 without any query, and cpuVendor is
 * left empty.
 */
#include "kit/system_info.h"

#include <windows.h>

namespace kit {
namespace {
// Any product type other than workstation counts as a server. So 5.2 on a workstation reads as
// "Windows XP", and every major version 10 reads as "Windows 10" or "Windows Server 2016". Pairs
// not listed give plain "Windows".
std::string OsNameFromVersion(const OSVERSIONINFOEXA& v) {
  bool server = v.wProductType != VER_NT_WORKSTATION;
  DWORD ma = v.dwMajorVersion, mi = v.dwMinorVersion;
  if (ma == 5 && mi == 0) return "Windows 2000";
  if (ma == 5 && mi == 1) return "Windows XP";
  if (ma == 5 && mi == 2) return server ? "Windows Server 2003" : "Windows XP";
  if (ma == 6 && mi == 0) return server ? "Windows Server 2008" : "Windows Vista";
  if (ma == 6 && mi == 1) return server ? "Windows Server 2008 R2" : "Windows 7";
  if (ma == 6 && mi == 2) return server ? "Windows Server 2012" : "Windows 8";
  if (ma == 6 && mi == 3) return server ? "Windows Server 2012 R2" : "Windows 8.1";
  if (ma == 10) return server ? "Windows Server 2016" : "Windows 10";
  return "Windows";
}

std::string Env(const char* name) {
  char buf[512] = {};
  // Empty both when the variable is unset and when its value needs 512 bytes or more, because the
  // call then returns the size it needs rather than the length it copied.
  DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
  return (n && n < sizeof buf) ? std::string(buf, n) : std::string();
}
}  // namespace

SystemInfo ReadSystemInfo() {
  SystemInfo s;
  OSVERSIONINFOEXA v = {};
  v.dwOSVersionInfoSize = sizeof v;
  if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&v))) {
    s.osName = OsNameFromVersion(v);
    s.osVersion = std::to_string(v.dwMajorVersion) + "." + std::to_string(v.dwMinorVersion);
    s.osBuild = std::to_string(v.dwBuildNumber);
    s.servicePack = v.szCSDVersion;
  }
  // One buffer serves every call below; each call overwrites it, and the length comes from that
  // call's own result.
  char buf[MAX_PATH] = {};
  DWORD n = sizeof buf;
  if (GetComputerNameA(buf, &n)) s.computerName.assign(buf, n);
  s.userName = Env("USERNAME");
  if (UINT k = GetWindowsDirectoryA(buf, sizeof buf)) s.windowsDir.assign(buf, k);
  if (UINT k = GetSystemDirectoryA(buf, sizeof buf)) s.systemDir.assign(buf, k);
  if (DWORD k = GetTempPathA(sizeof buf, buf)) s.tempDir.assign(buf, k);
  s.cpuName = Env("PROCESSOR_IDENTIFIER");
  s.screenSize = std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
                 std::to_string(GetSystemMetrics(SM_CYSCREEN));
  SYSTEM_INFO si = {};
  GetSystemInfo(&si);
  s.cpuCount = static_cast<int>(si.dwNumberOfProcessors);
  MEMORYSTATUS ms = {sizeof ms};
  GlobalMemoryStatus(&ms);
  // Integer division truncates, so 2047.9 MiB of memory reads as 2047.
  s.memoryMiB = static_cast<int>(ms.dwTotalPhys / (1024 * 1024));
  s.osBits = 32;
  return s;
}

}  // namespace kit
