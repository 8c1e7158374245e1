/*
 * A control with no visible look that turns its period into a system timer on its own child
 * window. SetPeriod stores the period under mu_ and calls Changed(). Sync, on the UI thread,
 * starts, restarts or kills the system timer when the stored period differs from running_. Each
 * tick becomes a call to the owner's RaiseTimer.
 */
#include "kit/timer.h"

#include "kit/window.h"

namespace kit {
namespace {
constexpr UINT_PTR kTimerId = 1;
}

void Timer::SetPeriod(int ms) {
  // Negative periods are taken as 0, which stops the timer. An unchanged period leaves out
  // Changed() altogether.
  if (ms < 0) ms = 0;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (period_ == ms) return;
    period_ = ms;
  }
  Changed();
}

int Timer::Period() const {
  std::lock_guard<std::mutex> lock(mu_);
  return period_;
}

HWND Timer::CreateHandle(HWND parent) {
  return CreateWindowExA(0, kControlClass, "", WS_CHILD, 0, 0, 0, 0, parent, nullptr, GetModuleHandleA(nullptr),
                         static_cast<Control*>(this));
}

void Timer::Sync() {
  int period = Period();
  // Nothing is applied before the handle exists; the first Sync after creation starts the timer.
  // SetTimer with the same id restarts it at the new period.
  if (Hwnd() && period != running_) {
    if (period > 0)
      SetTimer(Hwnd(), kTimerId, period, nullptr);
    else
      KillTimer(Hwnd(), kTimerId);
    running_ = period;
  }
  {
    std::lock_guard<std::mutex> lock(mu_);
    visible_ = false;  // never shown
  }
  Control::Sync();
}

bool Timer::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg != WM_TIMER || wp != kTimerId) return false;
  // Ticks already queued when the period was set to 0 are consumed without reaching the handler.
  if (Period() > 0) Owner().RaiseTimer(*this);
  result = 0;
  return true;
}

}  // namespace kit
