// Loads qrx.dll from a path, as the program does, and calls its exports by their GBK names.
//   bootlib_call QRX_DLL [--probe=FILE] [--watch=PATH]... [--lines=PATH]... STEP...
// STEP is files, win7 or xp. With --probe, every time the library dispatches the pending
// messages it finds one posted for it, and handling it appends a line to FILE: one token per
// watched path in the order given, 1 or 0 for --watch (the path exists or not) and the number
// of line ends for --lines (0 when missing). Exit codes: 0 done, 2 library not loaded, 3 no
// such export, 4 the library's message peek not found, 5 an export reported that it failed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string ProbeFile;
std::vector<std::pair<bool, std::string>> Watched;  // (count lines, path)
HWND Probe = nullptr;

int LineEnds(const std::string& path) {
  int n = 0;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) n += c == '\n';
    std::fclose(f);
  }
  return n;
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_APP) return DefWindowProcA(hwnd, msg, wp, lp);
  std::string line;
  for (const auto& [lines, path] : Watched) {
    if (!line.empty()) line += ' ';
    if (lines) line += std::to_string(LineEnds(path));
    else line += GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES ? '1' : '0';
  }
  if (FILE* f = std::fopen(ProbeFile.c_str(), "ab")) {
    std::fputs((line + "\n").c_str(), f);
    std::fclose(f);
  }
  return 0;
}

HWND MakeProbeWindow() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "BootlibProbe";
  RegisterClassA(&wc);
  return CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

// The library's PeekMessageA, replaced in its import table: the first peek of each dispatch
// posts a message for the probe, so every dispatch, not only the first, leaves a line.
using PeekFn = BOOL(WINAPI*)(LPMSG, HWND, UINT, UINT, UINT);
PeekFn RealPeek = nullptr;
bool InDispatch = false;

BOOL WINAPI ProbingPeek(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags) {
  if (!InDispatch) {
    InDispatch = true;
    PostMessageA(Probe, WM_APP, 0, 0);
  }
  BOOL got = RealPeek(msg, hwnd, first, last, flags);
  if (!got || msg->message == WM_QUIT) InDispatch = false;  // the dispatch ends here
  return got;
}

bool HookLibraryPeek(HMODULE module) {
  auto* base = reinterpret_cast<BYTE*>(module);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
    if (lstrcmpiA(reinterpret_cast<char*>(base + imp->Name), "user32.dll") != 0) continue;
    DWORD lookup = imp->OriginalFirstThunk ? imp->OriginalFirstThunk : imp->FirstThunk;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + lookup);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<char*>(byName->Name), "PeekMessageA") != 0) continue;
      DWORD old = 0;
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
      RealPeek = reinterpret_cast<PeekFn>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(&ProbingPeek);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 1;
  HMODULE qrx = LoadLibraryA(argv[1]);
  if (!qrx) return 2;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--probe=", 0) == 0) {
      ProbeFile = arg.substr(8);
      Probe = MakeProbeWindow();
      if (!HookLibraryPeek(qrx)) return 4;
      continue;
    }
    if (arg.rfind("--watch=", 0) == 0 || arg.rfind("--lines=", 0) == 0) {
      Watched.emplace_back(arg[2] == 'l', arg.substr(8));
      continue;
    }
    const char* name = arg == "files" ? "写出配置文件" : arg == "win7" ? "写WIN7启动菜单" : arg == "xp" ? "写启动菜单XP" : "";
    auto step = reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(qrx, name)));
    if (!step) return 3;
    if (step() == 0) return 5;
  }
  return 0;
}
