// What the check rows need from a check page: the rows' controls, the next button, the
// information labels and the page switch. The main window binds one view per check page;
// tests use a recording view.
#pragma once
#include <string>

namespace checks {

enum class StatusIcon { Pending, Loading, Ok, Error };

inline constexpr unsigned kGreyText = 0x808080;
inline constexpr unsigned kRedText = 255;

// The five information labels, top to bottom.
struct SystemInfoTexts {
  std::string osLine, language, driveRoot, fileSystem, dataDirectory;
};

enum class CheckPage { Reinstall, Tools };

// Every call happens on the UI thread. Row 0 is the hardware row on both pages.
class CheckPageView {
 public:
  virtual ~CheckPageView() = default;
  virtual int RowCount() const = 0;
  virtual void SetRowText(int row, const std::string& text) = 0;
  virtual void SetRowColour(int row, unsigned colour) = 0;
  virtual void SetRowBar(int row, int position) = 0;
  virtual void SetRowIcon(int row, StatusIcon icon) = 0;
  virtual void SetNextEnabled(bool enabled) = 0;
  virtual void SetInfoTexts(const SystemInfoTexts& texts) = 0;
  // Makes this page the current one (and, for the tools page, selects its navigation button).
  virtual void ShowPage() = 0;
};

// The view the handlers work on: the one set here (tests), else the main window's; null when
// there is neither (the handlers then do nothing).
void SetCheckPageView(CheckPage page, CheckPageView* view);
CheckPageView* GetCheckPageView(CheckPage page);

}  // namespace checks
