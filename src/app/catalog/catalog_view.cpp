/*
 * Picks the view the catalog logic writes to. An installed view comes first, then the main
 * window's once its handle exists, then a static blank view whose methods all do nothing. Calls
 * made before the window exists are therefore dropped.
 */
#include "app/catalog/catalog_view.h"

#include "app/catalog/main_window_views.h"
#include "app/main_window.h"

namespace {

class BlankView : public CatalogView {
 public:
  void SetRecommendation(const std::string&) override {}
  void SetErrorText(const std::string&) override {}
  void DeleteAllRows() override {}
  void AppendRow() override {}
  void SetRowIcon(int) override {}
  void SetCellText(int, int, const std::string&) override {}
  void SetCellSecondLine(int, int, const std::string&) override {}
  void StyleInstallColumn() override {}
  void Redraw() override {}
};

BlankView g_blank;
CatalogView* volatile g_view = nullptr;

}  // namespace

CatalogView& CatalogPageView() {
  if (g_view) return *g_view;
  return MainWindowHandle() ? MainWindowCatalogView() : g_blank;
}
void SetCatalogPageView(CatalogView* view) { g_view = view; }
