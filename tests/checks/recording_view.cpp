/*
 * RecordingView implements each CheckPageView setter by storing the value in its row state and
 * appending an entry such as "p2 bar0 12" to a shared log. FakeServices builds CheckServices whose
 * functions log their call into the same list and answer from a FakeWorld, so one list records the
 * order of view and service calls. Entries filters that list by prefix.
 */
#include "recording_view.h"

namespace checks_test {

const char* IconName(StatusIcon icon) {
  switch (icon) {
    case StatusIcon::Pending: return "pending";
    case StatusIcon::Loading: return "loading";
    case StatusIcon::Ok: return "ok";
    case StatusIcon::Error: return "error";
  }
  // Reached only for a value outside the four enumerators.
  return "?";
}

RecordingView::RecordingView(int n, std::vector<std::string>* l, const char* t)
    : rows(n), log(l), tag(t) {}

void RecordingView::SetRowText(int row, const std::string& text) {
  // at() throws std::out_of_range, so a stage that writes to a row the page lacks fails loudly.
  rows.at(row).text = text;
  log->push_back(tag + " text" + std::to_string(row) + " " + text);
}
void RecordingView::SetRowColour(int row, unsigned colour) {
  rows.at(row).colour = colour;
  // Colours are logged in decimal, so grey 0x808080 reads 8421504.
  log->push_back(tag + " colour" + std::to_string(row) + " " + std::to_string(colour));
}
void RecordingView::SetRowBar(int row, int position) {
  rows.at(row).bar = position;
  log->push_back(tag + " bar" + std::to_string(row) + " " + std::to_string(position));
}
void RecordingView::SetRowIcon(int row, StatusIcon icon) {
  rows.at(row).icon = icon;
  log->push_back(tag + " icon" + std::to_string(row) + " " + IconName(icon));
}
void RecordingView::SetNextEnabled(bool enabled) {
  nextEnabled = enabled;
  log->push_back(tag + " next " + (enabled ? "on" : "off"));
}
void RecordingView::SetInfoTexts(const checks::SystemInfoTexts& texts) {
  info = texts;
  ++infoWrites;
  log->push_back(tag + " info");
}
void RecordingView::ShowPage() { log->push_back(tag + " show"); }

checks::CheckServices FakeServices(FakeWorld* w, std::vector<std::string>* log,
                                   std::function<void()>* onWait) {
  checks::CheckServices s;
  s.delay = [log, onWait](int ms) {
    log->push_back("wait " + std::to_string(ms));
    // Runs after the entry is logged, so a handler already sees its own wait in the log. A null
    // pointer or an empty function is skipped.
    if (onWait && *onWait) (*onWait)();
  };
  s.listFixedDrives = [w, log] {
    log->push_back("drives");
    return w->drives;
  };
  s.isUserAnAdmin = [w, log] {
    log->push_back("admin");
    return w->admin;
  };
  s.pathExists = [w, log](const std::string& p) {
    log->push_back("exists " + p);
    // Any path not listed in missing counts as present.
    return w->missing.count(p) == 0;
  };
  s.initDownloadEngine = [w, log] {
    log->push_back("init");
    return w->engineInit;
  };
  s.showMessage = [log](const std::string& text) { log->push_back("message " + text); };
  s.startInfoWorker = [log](checks::CheckPage page) {
    log->push_back(page == checks::CheckPage::Reinstall ? "worker reinstall" : "worker tools");
  };
  return s;
}

std::vector<std::string> Entries(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& e : log)
    if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e.substr(prefix.size()));
  return out;
}

}  // namespace checks_test
