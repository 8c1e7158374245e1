// The program's one HTTP call. The exchange runs on a worker thread of its own; the calling
// thread (UI or worker) waits for it with a time-out and keeps dispatching its window
// messages meanwhile, so handlers (another HttpRequest among them) may run inside the call.
#pragma once
#include <windows.h>

#include <string>

// The body returned when the wait ends by time-out.
extern const char kHttpTimeoutText[];

// url: fixed up in place ("http://" put in front when it starts with neither "http://" nor
// "https://", exact case). method 1 is POST, anything else GET. proxy "host:port" serves http
// requests. extraHeaders: lines ending in CR LF, sent before the default ones. cookies:
// "name=value;" pairs. timeoutSeconds: 0 times out at once. responseHeaders and newCookies
// are written only when given and never at a time-out. resultEncoding 1 converts the body
// from UTF-8, 2 from Big5 with simplified characters, to GBK (up to the first zero byte).
// Returns the body, the time-out text, or empty (blank URL, no response).
std::string HttpRequest(std::string& url, int method = 0, const std::string& proxy = std::string(),
                        const std::string& extraHeaders = std::string(), const std::string& body = std::string(),
                        const std::string& cookies = std::string(), int timeoutSeconds = 60,
                        std::string* responseHeaders = nullptr, int resultEncoding = 0,
                        std::string* newCookies = nullptr, bool allowRedirects = true);

// Start routine of the worker thread; its parameter is the call it serves.
DWORD WINAPI HttpRequestThreadEntry(LPVOID param);
