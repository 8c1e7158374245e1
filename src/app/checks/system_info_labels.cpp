#include "app/checks/system_info_labels.h"

#include "app/globals.h"
#include "app/system_paths.h"

namespace checks {
namespace {
const UINT kInfoReady = WM_APP + 1;
HWND g_sink = nullptr;  // message-only window of the UI thread

struct PostedInfo {
  CheckPage page;
  SystemInfoTexts texts;
};

LRESULT CALLBACK SinkProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kInfoReady) {
    auto* info = reinterpret_cast<PostedInfo*>(l);
    if (CheckPageView* view = GetCheckPageView(info->page)) view->SetInfoTexts(info->texts);
    delete info;
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

void EnsureSink() {
  if (g_sink) return;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = SinkProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TolvrikCheckInfoSink";
  RegisterClassA(&wc);
  g_sink = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                         nullptr);
}

void PostInfo(CheckPage page) {
  auto* info = new PostedInfo{page, ReadSystemInfoTexts()};
  if (!g_sink || !PostMessageA(g_sink, kInfoReady, 0, reinterpret_cast<LPARAM>(info))) delete info;
}
}  // namespace

SystemInfoTexts ReadSystemInfoTexts() {
  SystemInfoTexts t;
  t.osLine = (MachineInfo ? MachineInfo->osName : std::string()) + " (" +
             std::to_string(GetOsBitness()) + "位)";
  t.language = "中文（简体，中国）";
  t.driveRoot = GetSystemDriveRoot();
  t.fileSystem = GetVolumeFileSystemName(GetSystemDriveRoot());
  t.dataDirectory = *DataDirectory;
  return t;
}

void StartInfoWorker(CheckPage page) {
  EnsureSink();
  LPTHREAD_START_ROUTINE entry =
      page == CheckPage::Reinstall ? CheckPageInfoThreadEntry : ToolsPageInfoThreadEntry;
  if (HANDLE h = CreateThread(nullptr, 0, entry, nullptr, 0, nullptr)) CloseHandle(h);
}

}  // namespace checks

void ShowSystemInfoOnCheckPage() { checks::PostInfo(checks::CheckPage::Reinstall); }
void ShowSystemInfoOnToolsPage() { checks::PostInfo(checks::CheckPage::Tools); }

DWORD WINAPI CheckPageInfoThreadEntry(LPVOID) {
  ShowSystemInfoOnCheckPage();
  return 0;
}

DWORD WINAPI ToolsPageInfoThreadEntry(LPVOID) {
  ShowSystemInfoOnToolsPage();
  return 0;
}
