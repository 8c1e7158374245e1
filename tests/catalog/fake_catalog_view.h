// A catalog view that keeps what the refresh writes, for checking.
#pragma once
#include <string>
#include <vector>

#include "app/catalog/catalog_view.h"

// Columns index text and second directly, so slots 1 to 4 are used and slot 0 stays empty.
struct FakeRow {
  bool icon = false;
  std::string text[5], second[5];  // by column, 1-4
  bool styled = false;
};

// Keeps the last recommendation and error text, the rows as they were built, and an ops log in
// call order, so a test can check the sequence of a refresh.
class FakeCatalogView : public CatalogView {
 public:
  std::string recommendation, error;
  std::vector<FakeRow> rows;
  std::vector<std::string> ops;  // one entry per call, e.g. "text 1 2"
  // Called after each appended row, so a test can act in the middle of a refresh.
  void (*onAppend)() = nullptr;

  void SetRecommendation(const std::string& t) override { recommendation = t; }
  void SetErrorText(const std::string& t) override { error = t; ops.push_back("error"); }
  void DeleteAllRows() override { rows.clear(); ops.push_back("clear"); }
  void AppendRow() override {
    rows.emplace_back();
    ops.push_back("append");
    if (onAppend) onAppend();
  }
  void SetRowIcon(int row) override { At(row).icon = true; Op("icon", row, 1); }
  void SetCellText(int row, int col, const std::string& t) override { At(row).text[col] = t; Op("text", row, col); }
  void SetCellSecondLine(int row, int col, const std::string& t) override { At(row).second[col] = t; Op("second", row, col); }
  void StyleInstallColumn() override { rows.back().styled = true; ops.push_back("style"); }
  void Redraw() override { ops.push_back("redraw"); }

 private:
  // Rows are numbered from 1; row 0, or a row past the end, makes rows.at throw std::out_of_range.
  FakeRow& At(int row) { return rows.at(row - 1); }
  void Op(const char* what, int row, int col) {
    ops.push_back(std::string(what) + " " + std::to_string(row) + " " + std::to_string(col));
  }
};
