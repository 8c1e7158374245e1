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

// "shutdown -r -s" follows only a deployment that ran: a refused one has written nothing,
// and one already under way (a click dispatched inside it) starts its own.
void DeployAndRestart() {
  if (DeployReinstall()) StartShutdownCommand();
}

}  // namespace

std::shared_ptr<kit::Window> CreateRebootPrompt() { return g_prompt.Create(); }

void ShowRebootPrompt() { g_prompt.ShowModal(); }

void OnRebootPromptCreated() {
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
  // Once a deployment has begun there is nothing left to give up.
  if (DeploymentStarted()) return;
  StopCountdown();
  g_prompt.Ui().Close();
  MainUi().Tab("选择夹EX1").SetPage(1);
}
