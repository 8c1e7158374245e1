// The engine behind the XL_ functions: its helper process, its speed limit and its tasks.
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "xldl/rate_limiter.h"
#include "xldl/task.h"

namespace xldl {

class Engine {
 public:
  // The one engine of the process; it lives until the process ends.
  static Engine& Get();

  // Starts the helper process; `waitReady` waits until it runs. 1 on success, else 0.
  std::int32_t Init(bool waitReady);
  // Cancels every running task, then ends the helper process.
  std::int32_t UnInit();
  bool Initialised();
  // False once the helper process has ended while the engine runs.
  bool HelperAlive();

  std::int32_t AddTask(TaskSetup setup);  // the new handle, or 0
  std::shared_ptr<Task> Find(std::int32_t handle);
  bool Remove(std::int32_t handle);

  RateLimiter& Limiter() { return limiter_; }
  void SetUploadLimits(std::int32_t a, std::int32_t b);

 private:
  Engine() = default;
  bool StartHelper(bool waitReady);
  void StopHelper();

  std::mutex mu_;
  bool initialised_ = false;
  HANDLE helper_ = nullptr;
  HANDLE helperQuit_ = nullptr;
  std::map<std::int32_t, std::shared_ptr<Task>> tasks_;
  std::int32_t nextHandle_ = 1;
  std::int32_t uploadLimits_[2] = {};
  RateLimiter limiter_;
};

}  // namespace xldl
