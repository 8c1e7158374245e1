// Navigation between pages, the tools tiles, the web-site actions, the tray and the exits.
#include <windows.h>

#include "app/carried_components.h"
#include "app/checks/check_rows.h"
#include "app/globals.h"
#include "app/handlers.h"
#include "app/main_window.h"
#include "app/process_control.h"
#include "app/program_end.h"
#include "deploy/deploy.h"
#include "kit/kit.h"
#include "kit/framework.h"
#include "kit/test_hooks.h"

namespace {
kit::PopupMenu& TrayMenu() {
  static kit::PopupMenu menu = [] {
    kit::PopupMenu m;
    m.Add("显示主界面", ShowMainWindow);
    m.Add("访问Tolvrik官网", OnTrayMenuVisitSite);
    m.Add("退出程序", OnTrayMenuExit);
    return m;
  }();
  return menu;
}

// The exit's engine calls load C:\qrx\xldl.dll when the engine never started, so they wait
// for start-up's writing of it: briefly, and without dispatching messages, since the window
// is being destroyed or the process is about to end. A library still being written after
// that was never started by this run (the engine's start waits for the writing), so there is
// nothing to stop and it is left alone.
constexpr DWORD kExtractionExitWaitMs = 1000;

bool EngineCallableAtExit() {
  if (CarriedComponentsWrittenWithin(kExtractionExitWaitMs)) return true;
  kit::TraceLine("EngineLeft: the carried files are still being written");
  return false;
}

// A deployment dispatches window messages between writing the boot files, the command file
// and the boot entry, and while its boxes are up. Ending the program there would leave them
// half made, or armed for whatever restart comes next without the restart requested; a box
// refusing the exit would hold the deployment under it. So the exit is held until the
// deployment has returned, then posted: the handler that began the deployment finishes
// first (the reboot prompt's handler starts the shutdown command once the reinstall is armed).
enum class HeldExit { None, Close, Exit };
HeldExit g_heldExit = HeldExit::None;

void ResumeHeldExitLater() { PostMessageA(MainWindowHandle(), HeldExitMessage(), 0, 0); }

// True when a deployment runs: the exit is then held until it has ended.
bool HoldWhileDeploying(HeldExit what) {
  if (!DeploymentRunning()) return false;
  if (g_heldExit == HeldExit::None) RunAfterDeployment(ResumeHeldExitLater);
  if (what > g_heldExit) g_heldExit = what;
  kit::TraceLine(what == HeldExit::Exit ? "ExitHeld: a deployment is running"
                                        : "CloseHeld: a deployment is running");
  return true;
}
}  // namespace

unsigned HeldExitMessage() {
  static const UINT message = RegisterWindowMessageA("TolvrikHeldExit");
  return message;
}

void OnHeldExitResumed() {
  const HeldExit what = g_heldExit;
  g_heldExit = HeldExit::None;
  // Each goes its usual way again, and is held again should another deployment run by now.
  if (what == HeldExit::Exit) OnTrayMenuExit();
  if (what == HeldExit::Close) MainUi().Close();
}

void OnReinstallTabClicked() {
  if (!checks::NavigationGuardAllows()) return;
  kit::Window& ui = MainUi();
  ui.ImageButton("图片按钮EX3").SetSelected(true);
  ui.ImageButton("图片按钮EX4").SetSelected(false);
  ui.Tab("选择夹EX1").SetPage(1);
}

void OnToolsNextClicked() { MainUi().Tab("选择夹EX1").SetPage(7); }

void OnDataBackupTileClicked() { OpenDataBackupWindow(); }
void OnDataRestoreTileClicked() { OpenDataRestoreWindow(); }
void OnSystemBackupTileClicked() { OpenSystemBackupWindow(); }
void OnSystemRestoreTileClicked() { OpenSystemRestoreWindow(); }

void OnSiteButtonClicked() { kit::OpenUrl(*SiteAddress); }
void OnFooterSiteLinkClicked() { kit::OpenUrl(*SiteAddress); }
void OnTrayMenuVisitSite() { kit::OpenUrl(*SiteAddress); }
void OnDataDirLabelClicked() { kit::OpenFolder(*DataDirectory); }

void OnFrameControlButton(int number) {
  if (number != 1) return;
  // The frame has minimised the window already; hidden, it leaves the taskbar and keeps
  // only its tray icon. Without a shown icon it stays minimised on the taskbar, or nothing
  // would bring it back.
  if (!MainTray().Added()) return;
  MainUi().Hide();
}

void OnFrameEvent0(int) {}

void ShowMainWindow() { MainUi().ShowCentred(); }

void OnTrayEvent(int kind) {
  switch (kind) {
    case 1:
    case 2:
      ShowMainWindow();
      break;
    case 3: {
      POINT pt;
      GetCursorPos(&pt);
      TrayMenu().Popup(MainWindowHandle(), pt.x + 3, pt.y + 3);
      break;
    }
  }
}

bool OnMainWindowClosing() {
  if (HoldWhileDeploying(HeldExit::Close)) return false;
  if (BusyState != 2) return true;
  return kit::MsgBox("正在下载系统中，关闭程序将会中断下载！", "提示", kit::MsgButtons::OkCancel);
}

void OnMainWindowDestroyed() {
  // A refresh or copy still under way on any thread leaves at its next safe point, so the
  // message loop sees its end and the exit finds the workers gone.
  BeginProgramEnd();
  MainTray().Remove();
  if (EngineCallableAtExit()) Engine->UnInit();
  PostQuitMessage(0);
}

void OnTrayMenuExit() {
  if (HoldWhileDeploying(HeldExit::Exit)) return;
  kit::TraceLine("Exit");
  // Workers leave at their next safe point while the engine and its helper are being ended,
  // which can take seconds: a copy must not run on to its end and box meanwhile.
  BeginProgramEnd();
  if (EngineCallableAtExit()) {
    if (Engine->StopTask(DownloadTaskHandle) == 0) Engine->ForceStopTask(DownloadTaskHandle);
    Engine->UnInit();
  }
  int pid = FindProcessIdByName("MiniThunderPlatform.exe", false);
  if (pid) {
    bool ended = TerminateProcessById(pid);
    kit::TraceLine("TerminateHelper " + std::to_string(pid) + (ended ? " ok" : " failed"));
  }
  MainTray().Remove();
  kit::ExitProgram(0);
}
