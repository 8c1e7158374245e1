// "还原系统": picks an image file and confirms writing it back onto the system partition.
#include <windows.h>

#include <string>

#include "app/globals.h"
#include "app/handlers.h"
#include "deploy/deploy.h"
#include "deploy/deploy_window_handlers.h"
#include "deploy/deploy_windows_layout.h"
#include "deploy/modal_window.h"
#include "kit/button.h"
#include "kit/edit_box.h"
#include "kit/file_dialog.h"

namespace {

constexpr COLORREF kRed = 255;

void Bind(kit::Window& ui) {
  ui.OnClick("按钮1", OnBrowseImageClicked);
  ui.OnClick("按钮2", OnRestoreNowClicked);
}

ModalWindow g_restore(SystemRestoreDesc, Bind, OnSystemRestoreWindowCreated);

bool FileExists(const std::string& path) {
  DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::shared_ptr<kit::Window> CreateSystemRestoreWindow() { return g_restore.Create(); }

void OpenSystemRestoreWindow() { g_restore.ShowModal(); }

void OnSystemRestoreWindowCreated() {
  kit::Window& ui = g_restore.Ui();
  std::string image = *DataDirectory + "\\qrx.gho";
  if (FileExists(image)) {
    ui.Edit("编辑框1").SetText(image);
    return;
  }
  // The red stays: a file chosen later is shown in red too.
  ui.Edit("编辑框1").SetColor(kRed);
  ui.Button("按钮2").SetEnabled(false);
  ui.Edit("编辑框1").SetText("未发现备份系统，请备份系统后使用！");
}

void OnBrowseImageClicked() {
  kit::Window& ui = g_restore.Ui();
  kit::FileDialog& dialog = ui.FileDialog("通用对话框1");
  dialog.Open(*DataDirectory);
  // A cancelled dialog still names the file chosen at an earlier "浏览", if any.
  std::string chosen = dialog.FileName();
  if (chosen.empty()) {
    ui.Button("按钮2").SetEnabled(false);
    return;
  }
  ui.Edit("编辑框1").SetText(chosen);
  ui.Button("按钮2").SetEnabled(true);
}

void OnRestoreNowClicked() {
  std::string path = g_restore.Ui().Edit("编辑框1").Text();
  if (!path.empty()) DeploySystemRestore(path);
}
