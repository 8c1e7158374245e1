// Stubs of handlers whose features are not built yet. Whoever builds a feature deletes its
// stubs here and defines the handlers in the feature's own file.
#include "app/handlers.h"
#include "kit/test_hooks.h"

void OnRefreshCatalogClicked() { kit::TraceLine("pending OnRefreshCatalogClicked"); }
void OnCatalogCellButtonClicked(int row, int column) {
  kit::TraceLine("pending OnCatalogCellButtonClicked " + std::to_string(row) + " " + std::to_string(column));
}
void OnDownloadProgressTimer() {}
// Called by the pre-install backup when it ends (defined by the catalog feature).
void RefreshSystemCatalog() { kit::TraceLine("pending RefreshSystemCatalog"); }
