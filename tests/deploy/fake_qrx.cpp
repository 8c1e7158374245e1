// A stand-in boot-menu library: its three exports only note that they were called, and report success.
#include <string>

namespace {
std::string g_calls;
}

extern "C" {
int FakeWriteBootFiles() { g_calls += "boot-files;"; return 1; }
int FakeWriteWin7BootMenu() { g_calls += "win7-menu;"; return 1; }
int FakeWriteXpBootMenu() { g_calls += "xp-menu;"; return 1; }
const char* FakeQrxCalls() { return g_calls.c_str(); }
}
