// A check page view that keeps each row's state and a log of every call, and fake services
// that log into the same list.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "app/checks/check_services.h"
#include "app/checks/check_view.h"

namespace checks_test {

using checks::StatusIcon;

const char* IconName(StatusIcon icon);

struct RowState {
  std::string text;
  unsigned colour = 0xFFFFFFFF;  // never set: no colour the page uses
  int bar = 0;
  StatusIcon icon = StatusIcon::Pending;
};

class RecordingView : public checks::CheckPageView {
 public:
  RecordingView(int rows, std::vector<std::string>* log, const char* tag);
  int RowCount() const override { return static_cast<int>(rows.size()); }
  void SetRowText(int row, const std::string& text) override;
  void SetRowColour(int row, unsigned colour) override;
  void SetRowBar(int row, int position) override;
  void SetRowIcon(int row, StatusIcon icon) override;
  void SetNextEnabled(bool enabled) override;
  void SetInfoTexts(const checks::SystemInfoTexts& texts) override;
  void ShowPage() override;

  std::vector<RowState> rows;
  bool nextEnabled = false;
  int infoWrites = 0;
  checks::SystemInfoTexts info;
  std::vector<std::string>* log;
  std::string tag;
};

// What the fake services answer.
struct FakeWorld {
  std::vector<std::string> drives{"C:", "D:"};
  int admin = 1;
  std::set<std::string> missing;  // paths that a search does not find
  int engineInit = 1;
};

// Services that answer from `world` and log each call ("wait 200", "drives", ...). `onWait`
// runs inside every wait, as a click handled during the real wait would.
checks::CheckServices FakeServices(FakeWorld* world, std::vector<std::string>* log,
                                   std::function<void()>* onWait);

// Entries of `log` that start with `prefix`, without the prefix.
std::vector<std::string> Entries(const std::vector<std::string>& log, const std::string& prefix);

}  // namespace checks_test
