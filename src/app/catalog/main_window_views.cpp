/*
 * Implements the catalog view and the download page over the main window's named controls. Each
 * call looks its control up by name through MainUi when it runs, so neither object holds state of
 * its own. The two instances are function statics, created on first use.
 */
#include "app/catalog/main_window_views.h"

#include "app/globals.h"
#include "app/main_window.h"
#include "deploy/deploy_windows.h"
#include "kit/kit.h"

namespace {

kit::CatalogList& List() { return MainUi().CatalogList("超级列表框EX1"); }

class MainCatalogView : public CatalogView {
 public:
  void SetRecommendation(const std::string& text) override { MainUi().Label("标签EX41").SetText(text); }
  // The hint's place lies inside the failure text's: the hint goes while the failure shows.
  void SetErrorText(const std::string& text) override {
    MainUi().Label("标签EX39").SetVisible(text.empty());
    MainUi().Label("标签EX15").SetText(text);
  }
  void DeleteAllRows() override { List().DeleteAllRows(); }
  void AppendRow() override { List().AddRow(); }
  // Without a row icon group, the cell gets a null bitmap rather than a lookup on a missing group.
  void SetRowIcon(int row) override { List().SetCellBitmap(row, 1, RowIconGroup ? RowIconGroup->Bitmap(1) : nullptr); }
  void SetCellText(int row, int column, const std::string& text) override { List().SetCellText(row, column, text); }
  void SetCellSecondLine(int row, int column, const std::string& text) override {
    List().SetCellSecondText(row, column, text);
  }
  void StyleInstallColumn() override {
    kit::Window& ui = MainUi();
    // The column's current settings are read first, so only width, look, color and button skin
    // change, and everything else stays as the list had it.
    kit::ListColumn c = List().Column(4);
    c.width = 120;
    c.look = ui.Button("按钮EX1").Look();
    // As a COLORREF, 0xFFFFFF is white.
    c.color = 0xFFFFFF;
    c.buttonSkin = ui.Button("按钮EX2").Skin();
    List().SetColumn(4, c);
  }
  void Redraw() override { List().Redraw(); }
};

class MainDownloadPage : public DownloadPageView {
 public:
  void ShowDownloadPage() override { MainUi().Tab("选择夹EX1").SetPage(5); }
  void ShowBalloon(const std::string& text) override {
    RECT r = MainUi().ScreenRect();
    // The balloon is placed relative to the window's on-screen top-left corner; for a window at
    // (100, 50) it shows at (935, 75).
    MainUi().Balloon("气球提示框4").Show(r.left + 835, r.top + 25, text);
  }
  void SetSystemName(const std::string& text) override { Set("标签EX17", text); }
  void SetSavePath(const std::string& text) override { Set("标签EX19", text); }
  void SetTotalSize(const std::string& text) override { Set("标签EX21", text); }
  void SetSpeed(const std::string& text) override { Set("标签EX22", text); }
  void SetDownloaded(const std::string& text) override { Set("标签EX24", text); }
  void SetPercent(const std::string& text) override { Set("标签EX26", text); }
  void SetProgress(int percent) override { MainUi().ProgressBar("进度条EX5").SetPos(percent); }
  // Period 0 stops the timer. The install's wait polls Period() to learn that a tick has ended the
  // download.
  void SetTimerPeriod(int ms) override { MainUi().Timer("时钟1").SetPeriod(ms); }
  int TimerPeriod() override { return MainUi().Timer("时钟1").Period(); }
  void ShowMessage(const std::string& text) override { kit::MsgBox(text); }
  void OpenRebootPrompt() override { ShowRebootPrompt(); }

 private:
  static void Set(const char* name, const std::string& text) { MainUi().Label(name).SetText(text); }
};

}  // namespace

CatalogView& MainWindowCatalogView() {
  static MainCatalogView view;
  return view;
}

DownloadPageView& MainWindowDownloadPage() {
  static MainDownloadPage page;
  return page;
}
