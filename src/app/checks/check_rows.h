// The check rows shared by the reinstall page and the tools page.
#pragma once
#include <string>

#include "app/checks/check_view.h"

namespace checks {

inline constexpr int kHardwareRow = 0;

// The guard of the buttons that start a flow: false (after the downloading message when a
// download runs) unless the program is idle.
bool NavigationGuardAllows();

// Grey texts, empty bars, pending icons and a disabled next button; texts stay.
void ResetCheckPage(CheckPageView& view);

// The eight hardware stages on the page's row 0. True when the row passed; on a failure the
// run is over (BusyState is back to 0).
bool RunHardwareRow(CheckPageView& view, CheckPage page);

// A pacing wait. False when the page has gone meanwhile (the main window was closed during
// the wait): the run then ends at once, with BusyState back to 0.
bool WaitOnPage(CheckPage page, int ms);

// Ends the run with the row's failure: error icon, red text, BusyState 0.
void FailRow(CheckPageView& view, int row, const std::string& text);
void PassRow(CheckPageView& view, int row, const std::string& text);

}  // namespace checks
