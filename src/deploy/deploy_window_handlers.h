// The deployment windows' event handlers, bound by control name, and their windows built
// without being shown (tests raise the events themselves).
#pragma once
#include <memory>

#include "kit/window.h"

// "系统即将重新启动" (reboot_prompt.cpp).
std::shared_ptr<kit::Window> CreateRebootPrompt();
void OnRebootPromptCreated();
void OnRebootCountdownTick();   // 时钟1
void OnRebootNowClicked();      // 按钮1
void OnRebootPromptCancel();    // 按钮2

// "系统备份" (system_backup_window.cpp).
std::shared_ptr<kit::Window> CreateSystemBackupWindow();
void OnSystemBackupWindowCreated();
void OnSystemBackupConfirmClicked();  // 按钮1
void OnSystemBackupCancelClicked();   // 按钮2

// "还原系统" (system_restore_window.cpp).
std::shared_ptr<kit::Window> CreateSystemRestoreWindow();
void OnSystemRestoreWindowCreated();
void OnBrowseImageClicked();  // 按钮1
void OnRestoreNowClicked();   // 按钮2
