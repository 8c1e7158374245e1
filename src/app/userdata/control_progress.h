// The progress of a copy pass shown in a window's three controls. Writes nothing once the
// run has been stopped, so a closed window is never written to.
#pragma once
#include "app/userdata/copy_pass.h"
#include "kit/label.h"
#include "kit/progress_bar.h"

class ControlProgress : public CopyProgress {
 public:
  ControlProgress(kit::Label& status, kit::ProgressBar& bar, kit::Label& percent, const StopSignal* stop = nullptr)
      : status_(status), bar_(bar), percent_(percent), stop_(stop) {}
  void ShowStatus(const std::string& text) override {
    if (!StopRequested(stop_)) status_.SetText(text);
  }
  void ShowBar(int position) override {
    if (!StopRequested(stop_)) bar_.SetPos(position);
  }
  void ShowPercent(const std::string& text) override {
    if (!StopRequested(stop_)) percent_.SetText(text);
  }

 private:
  kit::Label& status_;
  kit::ProgressBar& bar_;
  kit::Label& percent_;
  const StopSignal* stop_;
};
