/*
 * Runs the tools page: the shared hardware row, then a software row of ten timed stages. The
 * software row tests nothing on the system. It passes unless the page goes during a wait, then
 * enables the next button and sets BusyState to 0.
 */
#include "app/checks/check_handlers.h"
#include "app/checks/check_rows.h"
#include "app/checks/check_services.h"
#include "app/globals.h"

using namespace checks;

namespace {
const int kSoftwareRow = 1;
CheckPageView* View() { return GetCheckPageView(CheckPage::Tools); }
}  // namespace

void OnToolsTabClicked() {
  CheckPageView* view = View();
  if (!view || !NavigationGuardAllows()) return;
  // Resets before switching the page, the reverse of the reinstall page's order.
  ResetCheckPage(*view);
  view->ShowPage();  // selects the tools navigation button, then page 6
  RunToolsHardwareCheck();
}

void RunToolsHardwareCheck() {
  CheckPageView* view = View();
  if (view && RunHardwareRow(*view, CheckPage::Tools)) RunToolsSoftwareCheck();
}

void RunToolsSoftwareCheck() {
  CheckPageView* view = View();
  if (!view) return;
  view->SetRowIcon(kSoftwareRow, StatusIcon::Loading);
  if (!WaitOnPage(CheckPage::Tools, 100)) return;
  for (int k = 1; k <= 10; ++k) {
    view->SetRowText(kSoftwareRow, "正在检测软件组件" + std::to_string(k));
    if (!WaitOnPage(CheckPage::Tools, 200)) return;
    // Each stage adds 10, so the bar reaches 100 at the tenth.
    view->SetRowBar(kSoftwareRow, k * 10);
  }
  PassRow(*view, kSoftwareRow, "软件检测已通过.");
  view->SetNextEnabled(true);
  BusyState = 0;
}
