/*
 * Shares one HTTP call between its caller and its worker. An interlocked reference count frees the
 * call at the last Release. A critical section guards the given-up flag, so giving up and storing
 * a cookie never overlap. A separate process-wide interlocked counter tracks running workers.
 */
#include "web/http_call.h"

#include <wininet.h>

HttpCall::HttpCall() { InitializeCriticalSection(&lock_); }
HttpCall::~HttpCall() { DeleteCriticalSection(&lock_); }

void HttpCall::AddRef() { InterlockedIncrement(&refs_); }

void HttpCall::Release() {
  // The destructor is private, so this is the only place a call is freed.
  if (InterlockedDecrement(&refs_) == 0) delete this;
}

void HttpCall::Abandon() {
  EnterCriticalSection(&lock_);
  abandoned_ = true;
  LeaveCriticalSection(&lock_);
}

bool HttpCall::Abandoned() {
  EnterCriticalSection(&lock_);
  bool a = abandoned_;
  LeaveCriticalSection(&lock_);
  return a;
}

void HttpCall::StoreCookie(const std::string& url, const std::string& name, const std::string& data) {
  // Under the lock, so that a call given up meanwhile cannot store anything afterwards.
  EnterCriticalSection(&lock_);
  if (!abandoned_) InternetSetCookieA(url.c_str(), name.c_str(), data.c_str());
  LeaveCriticalSection(&lock_);
}

namespace {
LONG g_runningWorkers = 0;
}

void HttpWorkerStarting() { InterlockedIncrement(&g_runningWorkers); }
void HttpWorkerEnded() { InterlockedDecrement(&g_runningWorkers); }
// Exchanging 0 for 0 reads the counter atomically without changing it.
int RunningHttpWorkers() { return static_cast<int>(InterlockedCompareExchange(&g_runningWorkers, 0, 0)); }
