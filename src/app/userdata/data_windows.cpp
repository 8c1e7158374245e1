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

// Value of DataWindowRun::closer once an ending has asked the window to close.
const LONG kWindowClosing = -1;

// One opening of a window: what its handlers and its workers share.
struct DataWindowRun {
  const DataWindowKind* kind;
  std::weak_ptr<kit::Window> ui;
  StopSignal stop;
  volatile DWORD workerId = 0;
  // The start button is enabled again before the completion box, so a new run can start
  // while an ended run's box is up. The window belongs to the latest run: `closer` holds its
  // number, and an ending closes the window only by swapping its own number for
  // kWindowClosing; a start swaps in its number only while no ending has done that.
  volatile LONG closer = 0;
  LONG starts = 0;  // UI thread only
};

struct WorkerArgs {
  std::shared_ptr<kit::Window> ui;  // keeps the controls while the worker runs
  std::shared_ptr<DataWindowRun> run;
  LONG number;  // of this run within its window
};

HANDLE HandleOf(volatile int& slot) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(slot)); }

// The run of a worker: one pass per ticked category, then the ending unless stopped, or
// unless the window went between the last file and the ending. The window closes after the
// box unless a newer run started while it was up.
void RunDataCopy(kit::Window& ui, DataWindowRun& run, LONG number) {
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
  if (InterlockedCompareExchange(&run.closer, kWindowClosing, number) != number) {
    kit::TraceLine(std::string(kind.traceName) + " ending leaves the window to a newer run");
    return;
  }
  ui.Close();  // finds no window when the user closed it while the box was showing
}

DWORD RunWorker(LPVOID param, void (*run)(kit::Window&, DataWindowRun&, LONG)) {
  GlobalsUse use;
  std::unique_ptr<WorkerArgs> args(static_cast<WorkerArgs*>(param));
  run(*args->ui, *args->run, args->number);
  return 0;
}

// UI thread: the start button. The button is disabled here, before the worker exists, so a
// window runs one copy at a time; an earlier worker may still be showing its completion box.
void StartRun(const std::shared_ptr<DataWindowRun>& run, LPTHREAD_START_ROUTINE entry) {
  std::shared_ptr<kit::Window> ui = run->ui.lock();
  if (!ui) return;
  kit::Button& start = ui->Button("按钮1");
  if (!start.Enabled()) return;
  // An ending that has asked the window to close keeps it: the click changes nothing.
  const LONG previous = run->starts;
  const LONG number = previous + 1;
  if (InterlockedCompareExchange(&run->closer, number, previous) != previous) return;
  start.SetEnabled(false);
  run->stop.Reset();
  volatile int& slot = *run->kind->threadHandle;
  if (slot) CloseHandle(HandleOf(slot));  // its worker has ended, or is only showing its box
  slot = 0;
  auto* args = new WorkerArgs{ui, run, number};
  DWORD id = 0;
  BeginGlobalsUse();
  HANDLE thread = CreateThread(nullptr, 0, entry, args, 0, &id);
  if (!thread) {
    EndGlobalsUse();
    delete args;
    start.SetEnabled(true);
    InterlockedCompareExchange(&run->closer, previous, number);  // the earlier run keeps the window
    return;
  }
  run->starts = number;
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

void BackupUserData(kit::Window& ui, DataWindowRun& run, LONG number) { RunDataCopy(ui, run, number); }
void RestoreUserData(kit::Window& ui, DataWindowRun& run, LONG number) { RunDataCopy(ui, run, number); }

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
