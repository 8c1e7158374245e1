/*
 * Chooses the page the image install writes to, in the same order as the catalog view. An
 * installed page comes first, then the main window's once it has a handle, then a static blank
 * page that ignores every call.
 */
#include "app/catalog/download_page_view.h"

#include "app/catalog/main_window_views.h"
#include "app/main_window.h"

namespace {

class BlankPage : public DownloadPageView {
 public:
  void ShowDownloadPage() override {}
  void ShowBalloon(const std::string&) override {}
  void SetSystemName(const std::string&) override {}
  void SetSavePath(const std::string&) override {}
  void SetTotalSize(const std::string&) override {}
  void SetSpeed(const std::string&) override {}
  void SetDownloaded(const std::string&) override {}
  void SetPercent(const std::string&) override {}
  void SetProgress(int) override {}
  void SetTimerPeriod(int) override {}
  // The blank page reports period 0, which never equals the install's poll period. A wait that
  // loops while the timer runs therefore ends at once.
  int TimerPeriod() override { return 0; }
  void ShowMessage(const std::string&) override {}
  void OpenRebootPrompt() override {}
};

BlankPage g_blank;
DownloadPageView* volatile g_page = nullptr;

}  // namespace

DownloadPageView& DownloadPage() {
  if (g_page) return *g_page;
  return MainWindowHandle() ? MainWindowDownloadPage() : g_blank;
}
void SetDownloadPageView(DownloadPageView* view) { g_page = view; }
