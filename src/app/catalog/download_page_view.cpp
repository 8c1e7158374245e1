#include "app/catalog/download_page_view.h"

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
  int TimerPeriod() override { return 0; }
  void ShowMessage(const std::string&) override {}
  void OpenRebootPrompt() override {}
};

BlankPage g_blank;
DownloadPageView* volatile g_page = &g_blank;

}  // namespace

DownloadPageView& DownloadPage() { return *g_page; }
void SetDownloadPageView(DownloadPageView* view) { g_page = view ? view : &g_blank; }
