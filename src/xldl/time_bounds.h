// The engine's own time bounds (waits for its helper, for stopping runs, for a silent peer).
#pragma once
#include <windows.h>

namespace xldl {

// TOLVRIK_TIME_SCALE, an integer factor that test runs under full-system emulation set (there a
// process start or a TLS handshake takes many times longer); 1 when unset.
DWORD TimeScale();
// `ms` times that factor.
DWORD StretchedMs(DWORD ms);

}  // namespace xldl
