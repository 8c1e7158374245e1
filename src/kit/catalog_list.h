// The catalog list: rows of cells in columns of three kinds: a picture (a bitmap such as
// an ImageGroup's picture), two lines of text each with its own font and colour, or a
// button that raises the cell-button event (Window::OnCellButton) with 1-based row and column.
// The mouse wheel scrolls it.
//
// Seen from another process: every row is a child window named "<list>.<row>" (for example
// "超级列表框EX1.3") whose text is its cells joined by a tab, each cell as its text, a line
// feed and its second line ("" for a picture cell); every button cell is a child window of
// its row named "<list>.<row>.<column>" whose text is its caption. kValueProp of the list:
// the number of rows; "TolvrikScroll": the scroll offset in pixels.
#pragma once
#include <memory>
#include <vector>

#include "kit/control.h"

namespace kit {

enum class CellKind { Picture, Text, Button };

struct ListColumn {
  CellKind kind = CellKind::Text;
  int width = 100;
  std::string header;
  TextLook look;                  // main line (text cells) or caption (button cells)
  COLORREF color = 0x333333;
  TextLook secondLook;            // second line of text cells
  COLORREF secondColor = 0x606060;
  int pictureWidth = 0, pictureHeight = 0;  // picture cells; 0 keeps the bitmap's size
  std::string buttonSkin;         // artwork of button cells (button strip), empty: drawn
  int buttonWidth = 96, buttonHeight = 32;
};

class CatalogList : public Control {
 public:
  CatalogList(Window& owner, const ControlDesc& desc);
  ~CatalogList() override;

  void AddColumn(const ListColumn& column);
  int ColumnCount() const;
  ListColumn Column(int column) const;  // 1-based
  // Replaces the attributes of an existing column; other numbers are ignored.
  void SetColumn(int column, const ListColumn& attributes);
  void SetRowHeight(int pixels);
  int RowHeight() const;

  void DeleteAllRows();
  // Appends an empty row; returns its 1-based number.
  int AddRow();
  int RowCount() const;
  // Cell setters ignore a row or column that does not exist.
  void SetCellBitmap(int row, int column, HBITMAP bitmap);  // not owned
  void SetCellText(int row, int column, std::string_view text);
  void SetCellSecondText(int row, int column, std::string_view text);
  std::string CellText(int row, int column) const;
  std::string CellSecondText(int row, int column) const;
  // Scrolls so that the pixel offset `offset` is at the top (clamped).
  void ScrollTo(int offset);
  int ScrollOffset() const;
  // Gives the list the keyboard focus (for the wheel) and activates its window (any thread).
  void Activate();

  // Kit internals (UI thread).
  void PaintRow(HDC dc, int row, const RECT& rc);
  void RowButtonClicked(int row, int column);

 protected:
  void Paint(HDC dc, const RECT& rc) override;
  bool Opaque() const override { return true; }
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void Sync() override;
  void EndHover() override;
  intptr_t ValueLocked() const override { return static_cast<intptr_t>(rows_.size()); }

 private:
  struct Cell {
    std::string text, second;
    HBITMAP bitmap = nullptr;
  };
  struct Row {
    std::vector<Cell> cells;
    unsigned version = 0;
  };
  struct RowWindow {
    HWND hwnd = nullptr;
    std::vector<HWND> buttons;
    unsigned version = ~0u;
  };
  Cell* CellAt(int row, int column);  // under mu_
  // Changes one cell under the lock, then brings the window up to date.
  template <typename F>
  void EditCell(int row, int column, F change);
  void Layout();                       // UI thread
  int ContentHeight() const;           // under mu_

  std::vector<ListColumn> columns_;
  std::vector<Row> rows_;
  int rowHeight_ = 70;
  int scroll_ = 0;
  std::vector<RowWindow> windows_;  // UI thread
  int layoutScroll_ = -1;
};

}  // namespace kit
