// Loads qrx.dll from a path, as the program does, and calls its exports by their GBK names.
//   bootlib_call QRX_DLL [--probe=FILE] [--watch=PATH]... STEP...
// STEP is files, win7 or xp. With --probe, a message is posted before each step; when the
// library dispatches it, one line is appended to FILE holding, per watched path, 1 when the
// path exists then and 0 when not. Exit codes: 0 done, 2 library not loaded, 3 no such export.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string ProbeFile;
std::vector<std::string> Watched;

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_APP) return DefWindowProcA(hwnd, msg, wp, lp);
  std::string line;
  for (const std::string& path : Watched) line += GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES ? '1' : '0';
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 1;
  HMODULE qrx = LoadLibraryA(argv[1]);
  if (!qrx) return 2;
  HWND probe = nullptr;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--probe=", 0) == 0) {
      ProbeFile = arg.substr(8);
      probe = MakeProbeWindow();
      continue;
    }
    if (arg.rfind("--watch=", 0) == 0) {
      Watched.push_back(arg.substr(8));
      continue;
    }
    const char* name = arg == "files" ? "写出配置文件" : arg == "win7" ? "写WIN7启动菜单" : arg == "xp" ? "写启动菜单XP" : "";
    auto step = reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddress(qrx, name)));
    if (!step) return 3;
    if (probe) PostMessageA(probe, WM_APP, 0, 0);
    step();
  }
  return 0;
}
