// The reboot prompt between a finished image download and the reinstall.
#include <string>

#include "app/globals.h"
#include "app/main_window.h"
#include "deploy/deploy.h"
#include "deploy/deploy_window_handlers.h"
#include "deploy/deploy_windows.h"
#include "deploy/deploy_windows_layout.h"
#include "deploy/modal_window.h"
#include "deploy/restart.h"
#include "kit/button.h"
#include "kit/tab.h"
#include "kit/timer.h"

namespace {

void Bind(kit::Window& ui) {
  ui.OnClick("按钮1", OnRebootNowClicked);
  ui.OnClick("按钮2", OnRebootPromptCancel);
  ui.OnTimer("时钟1", OnRebootCountdownTick);
}

ModalWindow g_prompt(RebootPromptDesc, Bind, OnRebootPromptCreated);

void StopCountdown() { g_prompt.Ui().Timer("时钟1").SetPeriod(0); }

// True while the deployment this prompt began runs, and once it is armed: only then is
// there nothing left for "取消" to give up. Another window's deployment does not count.
bool g_ownDeployment = false;

// "shutdown -r -s" follows only a deployment that ran: a refused one has written nothing,
// and one already under way (a click dispatched inside it) starts its own.
void DeployAndRestart() {
  const bool outermost = !g_ownDeployment;
  g_ownDeployment = true;
  if (DeployReinstall()) {
    StartShutdownCommand();
  } else if (outermost) {
    g_ownDeployment = false;
  }
}

}  // namespace

std::shared_ptr<kit::Window> CreateRebootPrompt() { return g_prompt.Create(); }

void ShowRebootPrompt() { g_prompt.ShowModal(); }

void OnRebootPromptCreated() {
  g_ownDeployment = false;
  RebootCountdown = 30;
  g_prompt.Ui().Timer("时钟1").SetPeriod(1000);
}

void OnRebootCountdownTick() {
  g_prompt.Ui().Button("按钮1").SetText(kRebootNowText + std::to_string(RebootCountdown) + "S");
  if (RebootCountdown <= 0) {
    StopCountdown();
    DeployAndRestart();
  }
  RebootCountdown = RebootCountdown - 1;
}

void OnRebootNowClicked() {
  StopCountdown();
  DeployAndRestart();
}

void OnRebootPromptCancel() {
  if (g_ownDeployment) return;
  StopCountdown();
  g_prompt.Ui().Close();
  MainUi().Tab("选择夹EX1").SetPage(1);
}
