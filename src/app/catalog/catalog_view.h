// What the catalog logic writes on page 4: the list and its two labels. The main window
// installs its controls here; until then (and in tests) another view can stand in.
#pragma once
#include <string>

class CatalogView {
 public:
  virtual ~CatalogView() = default;
  virtual void SetRecommendation(const std::string& text) = 0;  // 标签EX41
  virtual void SetErrorText(const std::string& text) = 0;       // 标签EX15
  // The list 超级列表框EX1; rows and columns count from 1.
  virtual void DeleteAllRows() = 0;
  virtual void AppendRow() = 0;
  virtual void SetRowIcon(int row) = 0;  // picture 1 of RowIconGroup in column 1
  virtual void SetCellText(int row, int column, const std::string& text) = 0;
  virtual void SetCellSecondLine(int row, int column, const std::string& text) = 0;
  // Column 4's button look, taken afresh from 按钮EX1 (text) and 按钮EX2 (skin).
  virtual void StyleInstallColumn() = 0;
  // Redraws and repaints the list.
  virtual void Redraw() = 0;
};

// The view installed, else the main window's once it exists, else one that shows nothing.
CatalogView& CatalogPageView();
// Installs a view (nullptr: back to the default). The view must outlive its use.
void SetCatalogPageView(CatalogView* view);
