// "系统备份": confirms backing the system partition up into DataDirectory\qrx.gho.
#include <string>

#include "app/globals.h"
#include "app/handlers.h"
#include "deploy/deploy.h"
#include "deploy/deploy_actions.h"
#include "deploy/deploy_window_handlers.h"
#include "deploy/deploy_windows_layout.h"
#include "deploy/modal_window.h"
#include "kit/label.h"

namespace {

void Bind(kit::Window& ui) {
  ui.OnClick("按钮1", OnSystemBackupConfirmClicked);
  ui.OnClick("按钮2", OnSystemBackupCancelClicked);
}

ModalWindow g_backup(SystemBackupDesc, Bind, OnSystemBackupWindowCreated);

}  // namespace

std::shared_ptr<kit::Window> CreateSystemBackupWindow() { return g_backup.Create(); }

void OpenSystemBackupWindow() { g_backup.ShowModal(); }

void OnSystemBackupWindowCreated() {
  const DeployActions& act = ActiveDeployActions();
  const std::string drive = act.systemDriveRoot().substr(0, 3);
  std::string forDisk = drive, forPartition = drive;  // each query rewrites its own copy
  int disk = act.ghostDiskNumber(forDisk);
  int partition = act.partitionNumber(forPartition);
  // The text says drive C whatever the system drive is; the numbers are the system drive's.
  g_backup.Ui().Label("标签1").SetText("即将把C盘（" + std::to_string(disk) + ":" + std::to_string(partition) +
                                       "）系统备份到" + *DataDirectory + "\\qrx.gho");
}

// The window stays open: the deployment ends with the restart requests.
void OnSystemBackupConfirmClicked() { DeploySystemBackup(); }

void OnSystemBackupCancelClicked() { g_backup.Ui().Close(); }
