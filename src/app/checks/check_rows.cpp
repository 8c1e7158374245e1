/*
 * Holds the steps both check pages share: the start guard, the page reset, the pacing wait and the
 * eight-stage hardware row. Every wait goes through WaitOnPage, which looks the page's view up
 * again, so a run stops at its next wait once the main window is gone. BusyState carries the run:
 * the hardware row sets it to 1, and each failure puts it back to 0.
 */
#include "app/checks/check_rows.h"

#include "app/checks/check_services.h"
#include "app/checks/main_window_check_views.h"
#include "app/globals.h"

namespace checks {
namespace {
const char* const kHardwareStages[8] = {
    "正在检测内存使用情况...", "正在检测主板类型..",       "正在检测cpu类型..",
    "正在检测显示器分辨率..",  "正在检测硬盘状态..",       "正在检测驱动程序安装情况..",
    "正在检测网卡信息..",      "正在检测管理权限...",
};
CheckPageView* g_views[2] = {};  // set by tests; else the main window's
}  // namespace

bool NavigationGuardAllows() {
  // Only a running download explains the refusal; busy state 1 (checking or backing up) refuses
  // silently.
  if (BusyState == 2) {
    Services().showMessage("正在下载系统，无法操作！");
    return false;
  }
  return BusyState == 0;
}

bool WaitOnPage(CheckPage page, int ms) {
  Services().delay(ms);
  if (GetCheckPageView(page)) return true;
  BusyState = 0;
  return false;
}

void ResetCheckPage(CheckPageView& view) {
  const int rows = view.RowCount();
  for (int r = 0; r < rows; ++r) view.SetRowColour(r, kGreyText);
  // Three separate passes over all rows: colours first, then bars, then icons.
  for (int r = 0; r < rows; ++r) view.SetRowBar(r, 0);
  for (int r = 0; r < rows; ++r) view.SetRowIcon(r, StatusIcon::Pending);
  view.SetNextEnabled(false);
}

void FailRow(CheckPageView& view, int row, const std::string& text) {
  view.SetRowIcon(row, StatusIcon::Error);
  view.SetRowColour(row, kRedText);
  view.SetRowText(row, text);
  BusyState = 0;
}

void PassRow(CheckPageView& view, int row, const std::string& text) {
  view.SetRowIcon(row, StatusIcon::Ok);
  view.SetRowText(row, text);
}

bool RunHardwareRow(CheckPageView& view, CheckPage page) {
  CheckServices& s = Services();
  BusyState = 1;
  view.SetRowIcon(kHardwareRow, StatusIcon::Loading);
  s.startInfoWorker(page);
  // After stage k the bar is k*12.5 truncated, so 12 after the first stage and 100 after the
  // eighth. It moves only once that stage's tests passed.
  for (int k = 1; k <= 8; ++k) {
    if (!WaitOnPage(page, 200)) return false;
    view.SetRowText(kHardwareRow, kHardwareStages[k - 1]);
    if (k == 5) {
      *FixedDriveList = s.listFixedDrives();
      // Only exactly one fixed drive fails; an empty list passes.
      if (FixedDriveList->size() == 1) {
        FailRow(view, kHardwareRow, "软件不支持单分区，请将硬盘分为2个以上分区在使用。");
        return false;
      }
    }
    if (k == 8 && s.isUserAnAdmin() != 1) {
      FailRow(view, kHardwareRow, "当前用户管理权限太低，请以管理员方式运行！");
      return false;
    }
    view.SetRowBar(kHardwareRow, static_cast<int>(k * 12.5));
  }
  PassRow(view, kHardwareRow, "硬件检测已通过.");
  return true;
}

// Index 0 is Reinstall and 1 is Tools, the two slots of g_views.
void SetCheckPageView(CheckPage page, CheckPageView* view) { g_views[static_cast<int>(page)] = view; }
CheckPageView* GetCheckPageView(CheckPage page) {
  CheckPageView* view = g_views[static_cast<int>(page)];
  return view ? view : MainWindowCheckView(page);
}

}  // namespace checks
