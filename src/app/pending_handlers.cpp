// Stubs of handlers whose features are not built yet. Whoever builds a feature deletes its
// stubs here and defines the handlers in the feature's own file.
#include "app/handlers.h"
#include "kit/test_hooks.h"

void OnInstallNextClicked() { kit::TraceLine("pending OnInstallNextClicked"); }
void OnPreInstallBackupClicked() { kit::TraceLine("pending OnPreInstallBackupClicked"); }
void OnRefreshCatalogClicked() { kit::TraceLine("pending OnRefreshCatalogClicked"); }
void OnCatalogCellButtonClicked(int row, int column) {
  kit::TraceLine("pending OnCatalogCellButtonClicked " + std::to_string(row) + " " + std::to_string(column));
}
void OnDownloadProgressTimer() {}
void OnShareLinkClicked() { kit::TraceLine("pending OnShareLinkClicked"); }
void OpenDataBackupWindow() { kit::TraceLine("pending OpenDataBackupWindow"); }
void OpenDataRestoreWindow() { kit::TraceLine("pending OpenDataRestoreWindow"); }
void OpenSystemBackupWindow() { kit::TraceLine("pending OpenSystemBackupWindow"); }
void OpenSystemRestoreWindow() { kit::TraceLine("pending OpenSystemRestoreWindow"); }
