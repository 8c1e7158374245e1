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
// Longest wait of the closing handler for a completion box that its worker is opening.
const DWORD kBoxWaitMs = 1000;

DataWindowFinishHook g_finishHook = nullptr;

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
  volatile DWORD workerId = 0;
};

struct WorkerArgs {
  std::shared_ptr<kit::Window> ui;  // keeps the controls while the worker runs
  std::shared_ptr<DataWindowRun> run;
};

HANDLE HandleOf(volatile int& slot) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(slot)); }

// The run of a worker: one pass per ticked category, then the ending unless stopped, or
// unless the window went between the last file and the ending.
void RunDataCopy(kit::Window& ui, DataWindowRun& run) {
  const DataWindowKind& kind = *run.kind;
  ui.Button("按钮1").SetEnabled(false);
  ControlProgress progress(ui.Label("透明标签2"), ui.ProgressBar("进度条1"), ui.Label("透明标签1"), &run.stop);
  CopyTickedCategories(
      kind.direction, [&](int index) { return ui.CheckBox(kDataWindowBoxes[index]).Checked(); }, **kind.files,
      progress, &run.stop);
  if (!run.stop.Finish() || ProgramEnding()) {
    kit::TraceLine(std::string(kind.traceName) + " stopped");
    return;
  }
  if (g_finishHook) g_finishHook();
  if (!run.stop.ClaimEnding()) {
    kit::TraceLine(std::string(kind.traceName) + " finished after its window closed");
    return;
  }
  ui.Label("透明标签2").SetText(kind.finalText);
  ui.Button("按钮1").SetEnabled(true);
  kit::TraceLine(std::string(kind.traceName) + " finished");
  kit::MsgBox(kind.doneMessage);
  ui.Close();  // finds no window when the user closed it while the box was showing
}

DWORD RunWorker(LPVOID param, void (*run)(kit::Window&, DataWindowRun&)) {
  GlobalsUse use;
  std::unique_ptr<WorkerArgs> args(static_cast<WorkerArgs*>(param));
  run(*args->ui, *args->run);
  return 0;
}

// UI thread: the start button. The button is disabled here, before the worker exists, so a
// window runs one copy at a time.
void StartRun(const std::shared_ptr<DataWindowRun>& run, LPTHREAD_START_ROUTINE entry) {
  std::shared_ptr<kit::Window> ui = run->ui.lock();
  if (!ui) return;
  kit::Button& start = ui->Button("按钮1");
  if (!start.Enabled()) return;
  start.SetEnabled(false);
  run->stop.Reset();
  volatile int& slot = *run->kind->threadHandle;
  if (slot) CloseHandle(HandleOf(slot));  // the previous worker of this kind has ended
  slot = 0;
  auto* args = new WorkerArgs{ui, run};
  DWORD id = 0;
  BeginGlobalsUse();
  HANDLE thread = CreateThread(nullptr, 0, entry, args, 0, &id);
  if (!thread) {
    EndGlobalsUse();
    delete args;
    start.SetEnabled(true);
    return;
  }
  run->workerId = id;
  slot = static_cast<int>(reinterpret_cast<intptr_t>(thread));
}

BOOL CALLBACK FoundWindow(HWND, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

bool ThreadHasWindow(DWORD threadId) {
  bool found = false;
  EnumThreadWindows(threadId, FoundWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// UI thread: the user closes the window. An unfinished run is stopped at its next safe
// point, and the close waits for that; a finished run whose ending has not been shown yet
// shows none; one whose box is opening gets it up first. So no file is copied, no control
// written and no message box shown once the window has gone.
bool OnWindowClosing(DataWindowRun& run) {
  std::shared_ptr<kit::Window> ui = run.ui.lock();
  if (!ui) return true;
  HANDLE worker = HandleOf(*run.kind->threadHandle);
  if (!worker || WaitForSingleObject(worker, 0) == WAIT_OBJECT_0) return true;  // no run under way
  if (run.stop.Request()) {
    WaitForSingleObject(worker, kStopWaitMs);
  } else if (!run.stop.Withdraw()) {
    DWORD start = GetTickCount();
    while (!ThreadHasWindow(run.workerId) && WaitForSingleObject(worker, 10) == WAIT_TIMEOUT &&
           GetTickCount() - start < kBoxWaitMs) {
    }
  }
  return true;
}

const DataWindowKind kBackupKind = {
    DataBackupWindowDesc, CopyDirection::Backup, &BackupFileList, &BackupThreadHandle,
    "备份完成", "资料备份完成", "DataBackup",
};
const DataWindowKind kRestoreKind = {
    DataRestoreWindowDesc, CopyDirection::Restore, &RestoreFileList, &RestoreThreadHandle,
    "恢复完成", "恢复备份完成", "DataRestore",
};

// The routines of the two windows.

void BackupUserData(kit::Window& ui, DataWindowRun& run) { RunDataCopy(ui, run); }
void RestoreUserData(kit::Window& ui, DataWindowRun& run) { RunDataCopy(ui, run); }

DWORD WINAPI DataBackupThreadEntry(LPVOID param) { return RunWorker(param, BackupUserData); }
DWORD WINAPI DataRestoreThreadEntry(LPVOID param) { return RunWorker(param, RestoreUserData); }

void OnDataBackupStartClicked(const std::shared_ptr<DataWindowRun>& run) { StartRun(run, DataBackupThreadEntry); }
void OnDataRestoreStartClicked(const std::shared_ptr<DataWindowRun>& run) { StartRun(run, DataRestoreThreadEntry); }

bool OnDataBackupWindowClosing(DataWindowRun& run) { return OnWindowClosing(run); }
bool OnDataRestoreWindowClosing(DataWindowRun& run) { return OnWindowClosing(run); }

void OnDataBackupWindowDestroyed() {}
void OnDataRestoreWindowDestroyed() {}
void OnDataRestoreWindowCreated() {}

std::shared_ptr<DataWindowRun> NewRun(const DataWindowKind& kind, const std::shared_ptr<kit::Window>& ui) {
  auto run = std::make_shared<DataWindowRun>();
  run->kind = &kind;
  run->ui = ui;
  return run;
}

}  // namespace

void OpenDataBackupWindow() {
  std::shared_ptr<kit::Window> ui = kit::Window::Create(kBackupKind.desc());
  if (!ui) return;
  auto run = NewRun(kBackupKind, ui);
  ui->OnClick("按钮1", [run] { OnDataBackupStartClicked(run); });
  ui->OnClosing([run] { return OnDataBackupWindowClosing(*run); });
  ui->OnDestroyed(OnDataBackupWindowDestroyed);
  ui->RunModal();
}

void OpenDataRestoreWindow() {
  std::shared_ptr<kit::Window> ui = kit::Window::Create(kRestoreKind.desc());
  if (!ui) return;
  auto run = NewRun(kRestoreKind, ui);
  OnDataRestoreWindowCreated();
  ui->OnClick("按钮1", [run] { OnDataRestoreStartClicked(run); });
  ui->OnClosing([run] { return OnDataRestoreWindowClosing(*run); });
  ui->OnDestroyed(OnDataRestoreWindowDestroyed);
  ui->RunModal();
}

void SetDataWindowFinishHookForTests(DataWindowFinishHook hook) { g_finishHook = hook; }
