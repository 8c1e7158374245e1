/*
 * Binds the check page interface to named controls of the main window, with one control table per
 * page. Each view keeps a reference to its table and looks each control up by name on every call,
 * so it holds no window state of its own. MainWindowCheckView hands out the views only while the
 * main window lives, and this is how a running check notices that the window has closed.
 */
#include "app/checks/main_window_check_views.h"

#include "app/main_window.h"
#include "kit/kit.h"

namespace checks {
namespace {

struct PageControls {
  int page;
  int rows;
  // Sized for the reinstall page's three rows. The tools page fills two, and callers keep row
  // below rows.
  const char* labels[3];
  const char* bars[3];
  const char* icons[3];
  const char* next;
  const char* info[5];  // operating system, language, system drive, file system, data directory
  bool selectsToolsButton;
};

// Tab page 2, three rows, no navigation button to select.
const PageControls kReinstall = {
    2, 3, {"标签EX1", "标签EX2", "标签EX3"}, {"进度条EX1", "进度条EX2", "进度条EX3"},
    {"图片框EX3", "图片框EX4", "图片框EX5"}, "图片按钮EX6",
    {"标签EX4", "标签EX6", "标签EX5", "标签EX7", "标签EX8"}, false};
// Tab page 6, two rows, and the only table that selects the tools navigation button.
const PageControls kTools = {
    6, 2, {"标签EX29", "标签EX28"}, {"进度条EX6", "进度条EX7"}, {"图片框EX10", "图片框EX11"},
    "图片按钮EX8", {"标签EX30", "标签EX31", "标签EX32", "标签EX33", "标签EX34"}, true};

const char* ArtworkName(StatusIcon icon) {
  switch (icon) {
    case StatusIcon::Pending: return "pending";
    case StatusIcon::Loading: return "loading";
    case StatusIcon::Ok: return "ok";
    case StatusIcon::Error: return "error";
  }
  // Reached only by a value outside the four enumerators.
  return "pending";
}

class MainWindowView : public CheckPageView {
 public:
  explicit MainWindowView(const PageControls& c) : c_(c) {}
  int RowCount() const override { return c_.rows; }
  void SetRowText(int row, const std::string& text) override { Ui().Label(c_.labels[row]).SetText(text); }
  void SetRowColour(int row, unsigned colour) override { Ui().Label(c_.labels[row]).SetColor(colour); }
  void SetRowBar(int row, int position) override { Ui().ProgressBar(c_.bars[row]).SetPos(position); }
  void SetRowIcon(int row, StatusIcon icon) override {
    Ui().Picture(c_.icons[row]).SetPicture(ArtworkName(icon));
  }
  void SetNextEnabled(bool enabled) override { Ui().ImageButton(c_.next).SetEnabled(enabled); }
  void SetInfoTexts(const SystemInfoTexts& t) override {
    const std::string* texts[5] = {&t.osLine, &t.language, &t.driveRoot, &t.fileSystem,
                                   &t.dataDirectory};
    for (int i = 0; i < 5; ++i) Ui().Label(c_.info[i]).SetText(*texts[i]);
  }
  void ShowPage() override {
    if (c_.selectsToolsButton) {
      // Moves the navigation selection to the tools button before the tab page changes.
      Ui().ImageButton("图片按钮EX3").SetSelected(false);
      Ui().ImageButton("图片按钮EX4").SetSelected(true);
    }
    Ui().Tab("选择夹EX1").SetPage(c_.page);
  }

 private:
  static kit::Window& Ui() { return MainUi(); }
  // Refers to kReinstall or kTools, which are static, so the reference stays valid as long as the
  // view.
  const PageControls& c_;
};

}  // namespace

CheckPageView* MainWindowCheckView(CheckPage page) {
  // Both are built on the first call, even when there is no window yet.
  static MainWindowView reinstall(kReinstall), tools(kTools);
  if (!MainWindowHandle() || !MainUi().Alive()) return nullptr;
  return page == CheckPage::Reinstall ? &reinstall : &tools;
}

}  // namespace checks
