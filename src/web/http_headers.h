// The request side of one HTTP exchange, worked out from the record's texts: agent, flags,
// the completed header text, and the cookies a response sets.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

extern const char kDefaultAgent[];

// True when the URL starts with "https://" in any case (a later "https://", in a query, does not count).
bool IsHttpsUrl(const std::string& url);
// The rest of the "User-Agent:" line of the extra headers, trimmed (empty without a CR LF
// behind it); the default agent when there is no such line.
std::string AgentFromHeaders(const std::string& extraHeaders);
DWORD RequestFlags(bool https, const std::string& cookies, bool allowRedirects);
// The extra headers with the default lines appended that they lack, then Content-Type and
// Content-Length for a POST body and the Cookie line. "RefererNo" in them removes the Referer line.
std::string CompleteHeaders(const std::string& extraHeaders, const std::string& url, const std::string& method,
                            const std::string& body, const std::string& cookies);

struct ResponseCookie {
  std::string name;
  std::string data;  // value and attributes, as the response gave them
};
// Every line of the raw headers that holds "Set-Cookie: " (any case): the pairs name=value,
// each followed by ";", and the cookies to store.
std::string TakeResponseCookies(const std::string& rawHeaders, std::vector<ResponseCookie>* cookies);
