// What the image download writes and opens: page 5 of the main window, its timer, the
// balloon tip, message boxes and the reboot prompt. The main window installs its own view;
// tests install another.
#pragma once
#include <string>

class DownloadPageView {
 public:
  virtual ~DownloadPageView() = default;
  virtual void ShowDownloadPage() = 0;                    // 选择夹EX1 to page 5
  virtual void ShowBalloon(const std::string& text) = 0;  // 气球提示框4 at window left + 835, top + 25
  virtual void SetSystemName(const std::string& text) = 0;  // 标签EX17
  virtual void SetSavePath(const std::string& text) = 0;    // 标签EX19
  virtual void SetTotalSize(const std::string& text) = 0;   // 标签EX21
  virtual void SetSpeed(const std::string& text) = 0;       // 标签EX22
  virtual void SetDownloaded(const std::string& text) = 0;  // 标签EX24
  virtual void SetPercent(const std::string& text) = 0;     // 标签EX26
  virtual void SetProgress(int percent) = 0;                // 进度条EX5
  virtual void SetTimerPeriod(int ms) = 0;                  // 时钟1; 0 stops it
  virtual int TimerPeriod() = 0;
  virtual void ShowMessage(const std::string& text) = 0;  // task-modal box, caption "信息："
  virtual void OpenRebootPrompt() = 0;                    // modal; returns when it closes
};

// The view installed, else the main window's once it exists, else one that shows nothing.
DownloadPageView& DownloadPage();
void SetDownloadPageView(DownloadPageView* view);  // nullptr: back to the default
