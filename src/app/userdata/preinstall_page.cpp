// Page 3 of the main window: the user's folders are copied into the data directory before
// a reinstall, then the catalog page opens and the catalog is refreshed on the same worker.
#include <windows.h>

#include "app/globals.h"
#include "app/handlers.h"
#include "app/main_window.h"
#include "app/userdata/categories.h"
#include "app/userdata/control_progress.h"
#include "app/userdata/stop_signal.h"
#include "kit/kit.h"
#include "kit/test_hooks.h"

// The catalog refresh of page 4 (app/catalog).
void RefreshSystemCatalog();

namespace {

const char* const kBoxes[kCategoryCount] = {"选择框EX1", "选择框EX2", "选择框EX3"};

void BackupUserDataBeforeInstall() {
  kit::Window& ui = MainUi();
  ui.ImageButton("图片按钮EX7").SetEnabled(false);
  BusyState = 1;
  ControlProgress progress(ui.Label("标签EX13"), ui.ProgressBar("进度条EX4"), ui.Label("标签EX14"));
  CopyTickedCategories(
      CopyDirection::Backup, [&](int index) { return ui.CheckBox(kBoxes[index]).Checked(); }, *PreInstallFileList,
      progress);
  if (ProgramEnding()) return;
  ui.ImageButton("图片按钮EX7").SetEnabled(true);
  BusyState = 0;
  kit::TraceLine("PreInstallBackup finished");
  ui.Tab("选择夹EX1").SetPage(4);
  ui.CatalogList("超级列表框EX1").Focus();
  RefreshSystemCatalog();
}

DWORD WINAPI PreInstallBackupThreadEntry(LPVOID) {
  GlobalsUse use;
  BackupUserDataBeforeInstall();
  return 0;
}

}  // namespace

void OnInstallNextClicked() {
  kit::Window& ui = MainUi();
  ui.Tab("选择夹EX1").SetPage(3);
  ui.Label("标签EX12").SetText(*DataDirectory + kBackupFolderName);
  ui.Label("标签EX14").SetText("0%");
  ui.ProgressBar("进度条EX4").SetPos(0);
  ui.Label("标签EX13").SetText("准备备份...");
  for (const char* box : kBoxes) ui.CheckBox(box).SetChecked(false);
}

void OnPreInstallBackupClicked() {
  // Disabled here, before the worker exists, so that a second click cannot start a second run.
  kit::ImageButton& start = MainUi().ImageButton("图片按钮EX7");
  if (!start.Enabled()) return;
  start.SetEnabled(false);
  BeginGlobalsUse();
  HANDLE worker = CreateThread(nullptr, 0, PreInstallBackupThreadEntry, nullptr, 0, nullptr);
  if (!worker) {
    EndGlobalsUse();
    start.SetEnabled(true);
    return;
  }
  CloseHandle(worker);
}
