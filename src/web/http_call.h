// What one HTTP call shares with its worker thread: the in-memory file with the record and
// the worker's Internet handles. The caller and the worker each hold a reference, so a worker
// that is given up at the time-out keeps its file until it has ended; closing its handles
// makes its pending Internet calls return.
#pragma once
#include <windows.h>
#include <wininet.h>

#include <string>

#include "web/request_exchange.h"

class HttpCall {
 public:
  enum HandleSlot { kInternet, kConnection, kRequest, kHandleCount };

  HttpCall();  // one reference, the creator's
  HttpCall(const HttpCall&) = delete;
  HttpCall& operator=(const HttpCall&) = delete;

  void AddRef();
  void Release();  // the last release frees the call

  MemoryFile& File() { return file_; }

  // Keeps a handle the worker opened; false (and the handle closed) when it is null or the
  // call has been given up.
  bool Keep(HandleSlot slot, HINTERNET handle);
  // The handle in the slot; null once it is closed or the call has been given up.
  HINTERNET Get(HandleSlot slot);
  // Closes the kept handles, the request first; each is closed once.
  void CloseHandles();
  // The caller gives the call up: nothing of the worker counts any more and its handles close.
  void Abandon();
  bool Abandoned();
  // Stores a cookie in the Internet library's store unless the call has been given up.
  void StoreCookie(const std::string& url, const std::string& name, const std::string& data);

 private:
  ~HttpCall();
  CRITICAL_SECTION lock_;
  LONG refs_ = 1;
  bool abandoned_ = false;
  HINTERNET handles_[kHandleCount] = {};
  MemoryFile file_;
};

// Workers counted from before their thread starts until their last step (for tests).
void HttpWorkerStarting();
void HttpWorkerEnded();
int RunningHttpWorkers();
