#include "web/http_call.h"

HttpCall::HttpCall() { InitializeCriticalSection(&lock_); }
HttpCall::~HttpCall() { DeleteCriticalSection(&lock_); }

void HttpCall::AddRef() { InterlockedIncrement(&refs_); }

void HttpCall::Release() {
  if (InterlockedDecrement(&refs_) == 0) delete this;
}

bool HttpCall::Keep(HandleSlot slot, HINTERNET handle) {
  if (!handle) return false;
  EnterCriticalSection(&lock_);
  bool kept = !abandoned_;
  if (kept) handles_[slot] = handle;
  LeaveCriticalSection(&lock_);
  if (!kept) InternetCloseHandle(handle);
  return kept;
}

HINTERNET HttpCall::Get(HandleSlot slot) {
  EnterCriticalSection(&lock_);
  HINTERNET h = abandoned_ ? nullptr : handles_[slot];
  LeaveCriticalSection(&lock_);
  return h;
}

void HttpCall::CloseHandles() {
  HINTERNET taken[kHandleCount];
  EnterCriticalSection(&lock_);
  for (int i = 0; i < kHandleCount; ++i) {
    taken[i] = handles_[i];
    handles_[i] = nullptr;
  }
  LeaveCriticalSection(&lock_);
  // Closed outside the lock: closing may wait for the library while the worker is inside it.
  for (int i = kHandleCount - 1; i >= 0; --i)
    if (taken[i]) InternetCloseHandle(taken[i]);
}

void HttpCall::Abandon() {
  EnterCriticalSection(&lock_);
  abandoned_ = true;
  LeaveCriticalSection(&lock_);
  CloseHandles();
}

bool HttpCall::Abandoned() {
  EnterCriticalSection(&lock_);
  bool a = abandoned_;
  LeaveCriticalSection(&lock_);
  return a;
}

void HttpCall::StoreCookie(const std::string& url, const std::string& name, const std::string& data) {
  EnterCriticalSection(&lock_);
  if (!abandoned_) InternetSetCookieA(url.c_str(), name.c_str(), data.c_str());
  LeaveCriticalSection(&lock_);
}

namespace {
LONG g_runningWorkers = 0;
}

void HttpWorkerStarting() { InterlockedIncrement(&g_runningWorkers); }
void HttpWorkerEnded() { InterlockedDecrement(&g_runningWorkers); }
int RunningHttpWorkers() { return static_cast<int>(InterlockedCompareExchange(&g_runningWorkers, 0, 0)); }
