#include "app/catalog/catalog_view.h"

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
CatalogView* volatile g_view = &g_blank;

}  // namespace

CatalogView& CatalogPageView() { return *g_view; }
void SetCatalogPageView(CatalogView* view) { g_view = view ? view : &g_blank; }
