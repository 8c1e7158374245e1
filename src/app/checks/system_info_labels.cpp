/*
 * Fills the five information labels of a check page from a worker thread. StartInfoWorker marks
 * the globals as in use, then starts the thread. The thread reads the system and posts the texts.
 * The UI thread writes them only if the page's view still exists at that time.
 */
#include "app/checks/system_info_labels.h"

#include "app/globals.h"
#include "app/program_end.h"
#include "app/system_paths.h"
#include "kit/ui_channel.h"

namespace checks {
namespace {
// On the worker: reads the system, then hands the texts to the UI thread without waiting.
void PostInfo(CheckPage page) {
  SystemInfoTexts texts = ReadSystemInfoTexts();
  // The texts are copied into the posted task, so the worker may return before the UI thread runs
  // it.
  kit::RunOnUi([page, texts] {
    if (CheckPageView* view = GetCheckPageView(page)) view->SetInfoTexts(texts);
  });
}
}  // namespace

SystemInfoTexts ReadSystemInfoTexts() {
  SystemInfoTexts t;
  // Without MachineInfo the line still carries the bitness, for example " (64位)".
  t.osLine = (MachineInfo ? MachineInfo->osName : std::string()) + " (" +
             std::to_string(GetOsBitness()) + "位)";
  t.language = "中文（简体，中国）";
  t.driveRoot = GetSystemDriveRoot();
  t.fileSystem = GetVolumeFileSystemName(GetSystemDriveRoot());
  t.dataDirectory = *DataDirectory;
  return t;
}

void StartInfoWorker(CheckPage page) {
  LPTHREAD_START_ROUTINE entry =
      page == CheckPage::Reinstall ? CheckPageInfoThreadEntry : ToolsPageInfoThreadEntry;
  // Taken before CreateThread so the mark covers the thread from its start; a failed start gives
  // it back at once.
  BeginGlobalsUse();  // the worker reads MachineInfo and DataDirectory
  if (HANDLE h = CreateThread(nullptr, 0, entry, nullptr, 0, nullptr))
    CloseHandle(h);
  else
    EndGlobalsUse();
}

}  // namespace checks

void ShowSystemInfoOnCheckPage() { checks::PostInfo(checks::CheckPage::Reinstall); }
void ShowSystemInfoOnToolsPage() { checks::PostInfo(checks::CheckPage::Tools); }

DWORD WINAPI CheckPageInfoThreadEntry(LPVOID) {
  GlobalsUse use;
  // Once the program is ending, the thread reads nothing and returns.
  if (!ProgramEnding()) ShowSystemInfoOnCheckPage();
  return 0;
}

DWORD WINAPI ToolsPageInfoThreadEntry(LPVOID) {
  GlobalsUse use;
  if (!ProgramEnding()) ShowSystemInfoOnToolsPage();
  return 0;
}
