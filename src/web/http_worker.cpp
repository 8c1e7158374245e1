#include "web/http_worker.h"

#include <algorithm>
#include <new>
#include <vector>

#include "web/http_call.h"
#include "web/http_headers.h"
#include "web/url_text.h"
#include "web/web_seams.h"

namespace {
const DWORD kReadSize = 2048;
const DWORD kHeaderBufferSize = 2048;

// The status line and header lines, each ending in CR LF; empty when there is no response.
std::string QueryRawHeaders(HINTERNET request) {
  DWORD status = 0, size = sizeof status;
  if (!request ||
      !HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
      status == 0)
    return std::string();
  std::vector<char> buf(kHeaderBufferSize, ' ');
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD len = static_cast<DWORD>(buf.size());
    if (HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, buf.data(), &len, nullptr))
      return std::string(buf.data(), std::min<size_t>(len, buf.size()));
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    // Long headers: the library said how much room they need.
    try {
      buf.assign(len + 2, ' ');
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  return std::string();
}

// The length the response declared, or -1.
long long DeclaredLength(HINTERNET request) {
  char text[32] = {};
  DWORD len = sizeof text - 1;
  if (!request || !HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, text, &len, nullptr)) return -1;
  long long n = 0;
  for (DWORD i = 0; i < len && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
  return n;
}

// The worker's own three handles, closed by it alone, the request first.
struct Handles {
  HINTERNET internet = nullptr, connection = nullptr, request = nullptr;
  Handles() = default;
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;
  ~Handles() { Close(); }
  void Close() {
    for (HINTERNET* h : {&request, &connection, &internet}) {
      if (*h) InternetCloseHandle(*h);
      *h = nullptr;
    }
  }
};

// Appends every byte the response body delivers; false when a read failed, the connection
// ended before the declared length, the body does not fit in memory, or the call was given up.
bool ReadBody(HttpCall& call, HINTERNET request, std::string& body) {
  char buf[kReadSize];
  for (;;) {
    DWORD got = 0;
    if (call.Abandoned() || !InternetReadFile(request, buf, kReadSize, &got)) return false;
    if (got == 0) break;
    try {
      body.append(buf, got);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  long long declared = DeclaredLength(request);
  return declared < 0 || static_cast<long long>(body.size()) >= declared;
}

void Send(HINTERNET request, const RequestExchange& rec, const std::string& headers) {
  const std::string& method = rec.slot[RequestExchange::kMethod];
  const std::string& body = rec.slot[RequestExchange::kBody];
  // A failed send shows as an empty body.
  if (method == "GET") {
    HttpSendRequestA(request, headers.data(), static_cast<DWORD>(headers.size()), nullptr, 0);
  } else if (method == "POST") {
    HttpSendRequestA(request, headers.data(), static_cast<DWORD>(headers.size()),
                     const_cast<char*>(body.data()), static_cast<DWORD>(body.size()));
  }
}

void WriteBack(HttpCall& call, RequestExchange& rec) {
  if (WriteExchange(call.File(), rec)) return;
  // No memory for the body: hand back the rest without it.
  std::string().swap(rec.slot[RequestExchange::kResponseBody]);
  WriteExchange(call.File(), rec);
}

// Nothing could be asked: no body, no headers, no cookies.
void FailureEnding(HttpCall& call, Handles& handles, RequestExchange& rec) {
  handles.Close();
  rec.slot[RequestExchange::kResponseBody].clear();
  rec.slot[RequestExchange::kNewCookies].clear();
  rec.slot[RequestExchange::kRawHeaders].clear();
  WriteBack(call, rec);
}
}  // namespace

void HttpRequestWorker(HttpCall& call) {
  RequestExchange rec;
  if (!ReadExchange(call.File(), &rec)) return;
  const std::string url = rec.slot[RequestExchange::kUrl];
  const std::string proxy = rec.slot[RequestExchange::kProxy];
  const std::string extraHeaders = rec.slot[RequestExchange::kExtraHeaders];
  const std::string cookies = rec.slot[RequestExchange::kCookies];
  const bool allowRedirects = rec.slot[RequestExchange::kRedirects] == "真";
  const bool https = IsHttpsUrl(url);
  const std::string host = UrlGetHost(url);
  const std::string path = UrlGetPath(url);
  const std::string agent = AgentFromHeaders(extraHeaders);

  // Empty proxy and bypass lists, not null: null would make the library read the user's own.
  Handles h;
  h.internet = proxy.empty()
                   ? web_seams::internetOpen(agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, "", "", 0)
                   : web_seams::internetOpen(agent.c_str(), INTERNET_OPEN_TYPE_PROXY, ("http=" + proxy).c_str(), "", 0);
  if (!h.internet || call.Abandoned()) return FailureEnding(call, h, rec);

  INTERNET_PORT port = static_cast<INTERNET_PORT>(https ? INTERNET_DEFAULT_HTTPS_PORT : UrlGetPort(url));
  h.connection =
      web_seams::internetConnect(h.internet, host.c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  if (!h.connection || call.Abandoned()) return FailureEnding(call, h, rec);

  DWORD flags = RequestFlags(https, cookies, allowRedirects);
  h.request = HttpOpenRequestA(h.connection, rec.slot[RequestExchange::kMethod].c_str(), path.c_str(), "HTTP/1.1",
                               nullptr, nullptr, flags, 0);
  if (!h.request || call.Abandoned()) return FailureEnding(call, h, rec);

  Send(h.request, rec, CompleteHeaders(extraHeaders, url, rec.slot[RequestExchange::kMethod],
                                       rec.slot[RequestExchange::kBody], cookies));

  std::string& body = rec.slot[RequestExchange::kResponseBody];
  body.clear();
  if (!ReadBody(call, h.request, body)) std::string().swap(body);
  std::string raw = QueryRawHeaders(h.request);
  h.Close();

  std::vector<ResponseCookie> set;
  std::string newCookies = TakeResponseCookies(raw, &set);
  for (const ResponseCookie& c : set) call.StoreCookie("http://" + host, c.name, c.data);

  rec.slot[RequestExchange::kNewCookies] = newCookies;
  rec.slot[RequestExchange::kRawHeaders] = raw;
  WriteBack(call, rec);
}
