// The data backup window "备份资料" and the data restore window "恢复资料": twins that differ
// in the direction of the copy, their texts, file list and thread-handle global, and Esc.
#include <windows.h>

#include <memory>

#include "app/globals.h"
#include "app/handlers.h"
#include "app/userdata/categories.h"
#include "app/userdata/control_progress.h"
#include "app/userdata/data_window_layout.h"
#include "kit/kit.h"
#include "kit/test_hooks.h"

namespace {

// Longest wait of the closing handler for a stopped worker to reach its next safe point.
const DWORD kStopWaitMs = 5000;

struct DataWindowKind {
  const kit::WindowDesc& (*desc)();
  CopyDirection direction;
  TextArray** files;
  volatile int* threadHandle;
  const char* finalText;
  const char* doneMessage;
  const char* traceName;
};

// One opening of a window: what its handlers and its workers share.
struct DataWindowRun {
  const DataWindowKind* kind;
  std::weak_ptr<kit::Window> ui;
  StopSignal stop;
};

struct WorkerArgs {
  std::shared_ptr<kit::Window> ui;  // keeps the controls while the worker runs
  std::shared_ptr<DataWindowRun> run;
};

HANDLE HandleOf(volatile int& slot) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(slot)); }

// The run of a worker: one pass per ticked category, then the ending unless stopped.
void RunDataCopy(kit::Window& ui, DataWindowRun& run) {
  const DataWindowKind& kind = *run.kind;
  ui.Button("按钮1").SetEnabled(false);
  ControlProgress progress(ui.Label("透明标签2"), ui.ProgressBar("进度条1"), ui.Label("透明标签1"), &run.stop);
  CopyTickedCategories(
      kind.direction, [&](int index) { return ui.CheckBox(kDataWindowBoxes[index]).Checked(); }, **kind.files,
      progress, &run.stop);
  if (!run.stop.Finish() || CopyWorkersStopping()) {
    kit::TraceLine(std::string(kind.traceName) + " stopped");
    return;
  }
  ui.Label("透明标签2").SetText(kind.finalText);
  ui.Button("按钮1").SetEnabled(true);
  kit::TraceLine(std::string(kind.traceName) + " finished");
  kit::MsgBox(kind.doneMessage);
  ui.Close();  // finds no window when the user closed it while the box was showing
}

DWORD WINAPI DataWindowThreadEntry(LPVOID param) {
  CopyWorkerScope scope;
  std::unique_ptr<WorkerArgs> args(static_cast<WorkerArgs*>(param));
  RunDataCopy(*args->ui, *args->run);
  return 0;
}

// UI thread: the start button. The button is disabled here, before the worker exists, so a
// window runs one copy at a time.
void OnStartClicked(const std::shared_ptr<DataWindowRun>& run) {
  std::shared_ptr<kit::Window> ui = run->ui.lock();
  if (!ui) return;
  kit::Button& start = ui->Button("按钮1");
  if (!start.Enabled()) return;
  start.SetEnabled(false);
  run->stop.Reset();
  volatile int& slot = *run->kind->threadHandle;
  if (slot) CloseHandle(HandleOf(slot));  // the previous worker of this kind has ended
  slot = 0;
  RegisterCopyWorkerExitStop();
  auto* args = new WorkerArgs{ui, run};
  HANDLE thread = CreateThread(nullptr, 0, DataWindowThreadEntry, args, 0, nullptr);
  if (!thread) {
    delete args;
    start.SetEnabled(true);
    return;
  }
  slot = static_cast<int>(reinterpret_cast<intptr_t>(thread));
}

// UI thread: the user closes the window. An unfinished run is stopped at its next safe
// point, and the close waits for that, so no file is copied, no control written and no
// message box shown once the window has gone.
bool OnWindowClosing(DataWindowRun& run) {
  std::shared_ptr<kit::Window> ui = run.ui.lock();
  if (!ui || ui->Label("透明标签2").Text() == run.kind->finalText) return true;
  if (run.stop.Request()) {
    HANDLE worker = HandleOf(*run.kind->threadHandle);
    if (worker) WaitForSingleObject(worker, kStopWaitMs);
  }
  return true;
}

void OpenDataWindow(const DataWindowKind& kind) {
  std::shared_ptr<kit::Window> ui = kit::Window::Create(kind.desc());
  if (!ui) return;
  auto run = std::make_shared<DataWindowRun>();
  run->kind = &kind;
  run->ui = ui;
  ui->OnClick("按钮1", [run] { OnStartClicked(run); });
  ui->OnClosing([run] { return OnWindowClosing(*run); });
  ui->RunModal();
}

const DataWindowKind kBackupKind = {
    DataBackupWindowDesc, CopyDirection::Backup, &BackupFileList, &BackupThreadHandle,
    "备份完成", "资料备份完成", "DataBackup",
};
const DataWindowKind kRestoreKind = {
    DataRestoreWindowDesc, CopyDirection::Restore, &RestoreFileList, &RestoreThreadHandle,
    "恢复完成", "恢复备份完成", "DataRestore",
};

}  // namespace

void OpenDataBackupWindow() { OpenDataWindow(kBackupKind); }
void OpenDataRestoreWindow() { OpenDataWindow(kRestoreKind); }
