// The process's peak working set so far, read through ntdll (loaded in every process) so that
// measuring it loads nothing that would itself add to the figure. 0 when it cannot be read.
#pragma once

#include <windows.h>
#include <winternl.h>

namespace kit {

inline unsigned long long PeakWorkingSetBytes() {
  using Query = LONG(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
  auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
  VM_COUNTERS vm = {};
  if (!query || query(GetCurrentProcess(), ProcessVmCounters, &vm, sizeof vm, nullptr) != 0) return 0;
  return vm.PeakWorkingSetSize;
}

}  // namespace kit
