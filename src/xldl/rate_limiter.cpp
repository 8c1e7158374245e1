#include "xldl/rate_limiter.h"

#include <algorithm>

namespace xldl {

std::int64_t NowMs() {
  static const LONGLONG freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return static_cast<std::int64_t>(c.QuadPart / freq * 1000 + c.QuadPart % freq * 1000 / freq);
}

void RateLimiter::SetRate(std::int64_t bytesPerSecond) {
  std::lock_guard<std::mutex> lock(mu_);
  rate_ = bytesPerSecond > 0 ? bytesPerSecond : 0;
  tokens_ = 0;
  last_ = NowMs();
}

std::int64_t RateLimiter::Rate() const {
  std::lock_guard<std::mutex> lock(mu_);
  return rate_;
}

size_t RateLimiter::ChunkLimit(size_t buffer) const {
  std::lock_guard<std::mutex> lock(mu_);
  if (rate_ == 0) return buffer;
  // About a tenth of a second's worth, so waits stay short and the limit smooth.
  return std::clamp<size_t>(static_cast<size_t>(rate_ / 10), 1024, buffer);
}

bool RateLimiter::Consume(size_t n, HANDLE stop) {
  DWORD waitMs = 0;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (rate_ == 0) return true;
    std::int64_t now = NowMs();
    // A quarter second of unused allowance may be saved up, no more.
    double cap = static_cast<double>(rate_) / 4;
    tokens_ = std::min(cap, tokens_ + static_cast<double>(now - last_) * static_cast<double>(rate_) / 1000.0);
    last_ = now;
    tokens_ -= static_cast<double>(n);
    if (tokens_ < 0) waitMs = static_cast<DWORD>(-tokens_ * 1000.0 / static_cast<double>(rate_)) + 1;
  }
  if (waitMs == 0) return true;
  return WaitForSingleObject(stop, waitMs) == WAIT_TIMEOUT;
}

}  // namespace xldl
