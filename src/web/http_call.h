// What one HTTP call shares with its worker thread: the in-memory file with the record and
// whether the caller has given the call up. The caller and the worker each hold a reference,
// so a worker given up at the time-out keeps its file until it has ended.
// The worker alone opens, uses and closes its Internet handles: a handle value the library
// has freed can be handed to a later call, so no other thread may close or use them.
#pragma once
#include <windows.h>

#include <string>

#include "web/request_exchange.h"

class HttpCall {
 public:
  HttpCall();  // one reference, the creator's
  HttpCall(const HttpCall&) = delete;
  HttpCall& operator=(const HttpCall&) = delete;

  void AddRef();
  void Release();  // the last release frees the call

  MemoryFile& File() { return file_; }

  // The caller gives the call up: the worker stops at its next step and nothing of it counts.
  void Abandon();
  bool Abandoned();
  // Stores a cookie in the Internet library's store unless the call has been given up.
  void StoreCookie(const std::string& url, const std::string& name, const std::string& data);

 private:
  ~HttpCall();
  CRITICAL_SECTION lock_;
  LONG refs_ = 1;
  bool abandoned_ = false;
  MemoryFile file_;
};

// Workers counted from before their thread starts until their last step (for tests).
void HttpWorkerStarting();
void HttpWorkerEnded();
int RunningHttpWorkers();
