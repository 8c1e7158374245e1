// A stand-in boot-menu library: its three exports only note that they were called.
#include <string>

namespace {
std::string g_calls;
}

extern "C" {
void FakeWriteBootFiles() { g_calls += "boot-files;"; }
void FakeWriteWin7BootMenu() { g_calls += "win7-menu;"; }
void FakeWriteXpBootMenu() { g_calls += "xp-menu;"; }
const char* FakeQrxCalls() { return g_calls.c_str(); }
}
