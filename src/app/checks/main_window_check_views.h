// The check pages' views over the main window's controls.
#pragma once
#include "app/checks/check_view.h"

namespace checks {

// The view of that page on the main window; null while there is no main window.
CheckPageView* MainWindowCheckView(CheckPage page);

}  // namespace checks
