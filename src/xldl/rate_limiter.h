// The engine-wide download speed limit, shared by every connection of every task.
#pragma once
#include <windows.h>

#include <cstdint>
#include <mutex>

namespace xldl {

// Milliseconds from a steady clock (works on every Windows version, no wrap-around).
std::int64_t NowMs();

class RateLimiter {
 public:
  // Bytes per second; 0 removes the limit.
  void SetRate(std::int64_t bytesPerSecond);
  std::int64_t Rate() const;
  // The most a connection should read at once under the current limit.
  size_t ChunkLimit(size_t buffer) const;
  // Accounts for `n` bytes just received and waits (ending early when `stop` is set) until
  // the limit allows more. False when stopped.
  bool Consume(size_t n, HANDLE stop);

 private:
  mutable std::mutex mu_;
  std::int64_t rate_ = 0;
  double tokens_ = 0;
  std::int64_t last_ = 0;
};

}  // namespace xldl
