// The engine's helper process. It runs while the engine is started and ends when the engine
// asks it to, or by itself as soon as the program that started it is gone.
//   MiniThunderPlatform.exe /parent <process id> /quit <event name> /ready <event name>
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return 2;
  DWORD parentId = 0;
  std::wstring quitName, readyName;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::wstring key = argv[i];
    if (key == L"/parent") parentId = static_cast<DWORD>(std::wcstoul(argv[i + 1], nullptr, 10));
    else if (key == L"/quit") quitName = argv[i + 1];
    else if (key == L"/ready") readyName = argv[i + 1];
  }
  LocalFree(argv);
  // The parent started us and is waiting, so this id still names it.
  HANDLE parent = parentId ? OpenProcess(SYNCHRONIZE, FALSE, parentId) : nullptr;
  HANDLE quit = quitName.empty() ? nullptr : OpenEventW(SYNCHRONIZE, FALSE, quitName.c_str());
  if (!parent || !quit) return 2;
  if (!readyName.empty()) {
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, readyName.c_str());
    if (ready) {
      SetEvent(ready);
      CloseHandle(ready);
    }
  }
  HANDLE both[2] = {quit, parent};
  WaitForMultipleObjects(2, both, FALSE, INFINITE);
  CloseHandle(parent);
  CloseHandle(quit);
  return 0;
}
