/*
 * Runs the reinstall page's three rows in turn: hardware, the download engine's files, then the
 * network stages with the engine start. Each row calls the next only when it passed, so one click
 * gives one nested run on the UI thread. Every step fetches the view again. A failure or a
 * vanished page ends the chain. Only the last row enables the next button and sets BusyState back
 * to 0.
 */
#include "app/carried_components.h"
#include "app/checks/check_handlers.h"
#include "app/checks/check_rows.h"
#include "app/checks/check_services.h"
#include "app/globals.h"

using namespace checks;

namespace {
const int kComponentRow = 1, kNetworkRow = 2;

// The download engine's files that start-up writes, in the order they are tested; the first
// lies in C:\qrx\, the others in C:\qrx\download\.
const char* const kComponents[12] = {
    "xldl.dll",    "atl71.dll",   "dl_peer_id.dll",   "download_engine.dll",
    "id.dat",      "MiniThunderPlatform.exe",         "minizip.dll",
    "msvcp71.dll", "msvcr71.dll", "XLBugHandler.dll", "XLBugReport.exe",
    "zlib1.dll",
};

const char* const kNetworkStages[6] = {
    "正在检测DNS设置..",       "正在检测WAN连接状态..",      "正在检测网关连接状态..",
    "正在检测网站连接状态..", "正在初始化迅雷云加速模块..", "正在检测internet连接..",
};

CheckPageView* View() { return GetCheckPageView(CheckPage::Reinstall); }
}  // namespace

void OnStartCheckClicked() {
  CheckPageView* view = View();
  // With no main window (null view) or a busy program, the page stays untouched.
  if (!view || !NavigationGuardAllows()) return;
  view->ShowPage();
  ResetCheckPage(*view);
  RunHardwareCheck();
}

void RunHardwareCheck() {
  CheckPageView* view = View();
  if (view && RunHardwareRow(*view, CheckPage::Reinstall)) RunComponentCheck();
}

void RunComponentCheck() {
  CheckPageView* view = View();
  if (!view) return;
  CheckServices& s = Services();
  view->SetRowIcon(kComponentRow, StatusIcon::Loading);
  // A file that start-up is still writing exists already but may be half written.
  WaitForCarriedComponents();
  if (!WaitOnPage(CheckPage::Reinstall, 100)) return;
  for (int k = 1; k <= 12; ++k) {
    const std::string name = kComponents[k - 1];
    // The first file lies under C:\qrx\, the rest under C:\qrx\download\.
    const std::string path = (k == 1 ? "C:\\qrx\\" : "C:\\qrx\\download\\") + name;
    if (!s.pathExists(path)) {
      FailRow(*view, kComponentRow, "缺少组件" + name + ",请重启软件！");
      return;
    }
    view->SetRowText(kComponentRow, "云加速组件" + name);
    // Eight 25 ms waits pace each file at 200 ms, and each sets the same bar value, k*100/12: 8
    // after the first file, 100 after the twelfth.
    for (int i = 0; i < 8; ++i) {
      if (!WaitOnPage(CheckPage::Reinstall, 25)) return;
      view->SetRowBar(kComponentRow, k * 100 / 12);
    }
  }
  PassRow(*view, kComponentRow, "软件检测已通过.");
  RunDownloadEngineCheck();
}

void RunDownloadEngineCheck() {
  CheckPageView* view = View();
  if (!view) return;
  CheckServices& s = Services();
  view->SetRowIcon(kNetworkRow, StatusIcon::Loading);
  for (int k = 1; k <= 6; ++k) {
    if (!WaitOnPage(CheckPage::Reinstall, 100)) return;
    view->SetRowText(kNetworkRow, kNetworkStages[k - 1]);
    if (k == 5) {
      // The start loads C:\qrx\xldl.dll and runs its helper: never while start-up writes them.
      WaitForCarriedComponents();
      // 0 means the start failed; with no engine the service also gives 0.
      if (s.initDownloadEngine() == 0) {
        FailRow(*view, kNetworkRow, "初始化云加速组件失败！重启软件重试!");
        return;
      }
    }
    // k*16.67 truncated: 16 after the first stage, 100 after the sixth.
    view->SetRowBar(kNetworkRow, static_cast<int>(k * 16.66666666667));
  }
  PassRow(*view, kNetworkRow, "网络连接正常.");
  view->SetNextEnabled(true);
  BusyState = 0;
}
