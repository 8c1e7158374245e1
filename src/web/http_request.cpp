#include "web/http_request.h"

#include <climits>
#include <new>

#include "kit/framework.h"
#include "kit/text.h"
#include "web/http_call.h"
#include "web/http_worker.h"
#include "web/text_encoding.h"
#include "web/worker_thread.h"

const char kHttpTimeoutText[] =
    "超时返回，指定网站不能访问，或者你的网络出现问题，你可以把参数中的＂超时返回＂的值设置长一些。";

namespace {
// Input, posted messages, timers, paint and hot keys.
const DWORD kWakeMask = 0x4BF;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

void GiveUpCall(void* call) { static_cast<HttpCall*>(call)->Abandon(); }

// Waits in passes, each with the full time-out, dispatching messages after every wake;
// WAIT_OBJECT_0 when the worker ended in time, WAIT_TIMEOUT otherwise.
DWORD WaitForWorker(HANDLE worker, DWORD start, DWORD timeoutMs) {
  for (;;) {
    DWORD r;
    if (worker) {
      r = MsgWaitForMultipleObjects(1, &worker, FALSE, timeoutMs, kWakeMask);
    } else {
      // No worker could start: only the time-out ends the call, and messages still flow.
      r = MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs, kWakeMask);
      if (r == WAIT_OBJECT_0) r = WAIT_OBJECT_0 + 1;
    }
    // The time-out wins, even over a worker that has just ended.
    if (GetTickCount() - start >= timeoutMs) r = WAIT_TIMEOUT;
    kit::DispatchPendingMessages();
    if (r == WAIT_OBJECT_0 || r == WAIT_TIMEOUT) return r;
  }
}

DWORD TimeoutMs(int seconds) {
  long long ms = static_cast<long long>(seconds) * 1000;
  return static_cast<DWORD>(ms < 0 ? 0 : ms > INT_MAX ? INT_MAX : ms);
}

std::string Converted(const std::string& body, int encoding) {
  if (encoding == 1) return Utf8ToGbk(body);
  if (encoding == 2) return Big5ToGbkSimplified(body);
  return body;
}
}  // namespace

DWORD WINAPI HttpRequestThreadEntry(LPVOID param) {
  HttpCall* call = static_cast<HttpCall*>(param);
  HttpRequestWorker(*call);
  HttpWorkerEnded();
  call->Release();
  return 0;
}

std::string HttpRequest(std::string& url, int method, const std::string& proxy, const std::string& extraHeaders,
                        const std::string& body, const std::string& cookies, int timeoutSeconds,
                        std::string* responseHeaders, int resultEncoding, std::string* newCookies,
                        bool allowRedirects) {
  if (kit::TrimSpaces(url).empty()) return std::string();
  if (!StartsWith(url, "http://") && !StartsWith(url, "https://")) url = "http://" + url;

  RequestExchange rec;
  rec.slot[RequestExchange::kUrl] = url;
  rec.slot[RequestExchange::kMethod] = method == 1 ? "POST" : "GET";
  rec.slot[RequestExchange::kProxy] = proxy;
  rec.slot[RequestExchange::kExtraHeaders] = extraHeaders;
  rec.slot[RequestExchange::kBody] = body;
  rec.slot[RequestExchange::kCookies] = cookies;
  rec.slot[RequestExchange::kRedirects] = allowRedirects ? "真" : "假";

  HttpCall* call = new HttpCall;
  if (!WriteExchange(call->File(), rec)) {
    call->Release();
    return std::string();
  }
  std::string().swap(rec.slot[RequestExchange::kBody]);

  // The worker holds its own reference to the call until its last step.
  call->AddRef();
  HttpWorkerStarting();
  HANDLE worker = StartThread(HttpRequestThreadEntry, reinterpret_cast<UINT_PTR>(call));
  if (!worker) {
    HttpWorkerEnded();
    call->Release();
  }
  const DWORD start = GetTickCount();
  const DWORD timeoutMs = TimeoutMs(timeoutSeconds);
  DWORD outcome = WaitForWorker(worker, start, timeoutMs);

  // A worker still running is not force-ended: it is told the call is given up, stops at its
  // next step, closes its own handles, and nothing it writes is read any more.
  if (worker) {
    KillThread(worker, GiveUpCall, call);
    CloseHandle(worker);
  }
  if (outcome == WAIT_TIMEOUT) {
    call->Release();
    return kHttpTimeoutText;
  }

  bool read = ReadExchange(call->File(), &rec);
  call->File().Close();
  call->Release();
  if (!read) return std::string();
  if (responseHeaders) *responseHeaders = rec.slot[RequestExchange::kRawHeaders];
  if (newCookies) *newCookies = rec.slot[RequestExchange::kNewCookies];
  try {
    return Converted(rec.slot[RequestExchange::kResponseBody], resultEncoding);
  } catch (const std::bad_alloc&) {
    return std::string();  // a body too large to convert
  }
}
