/*
 * Builds the request side of an exchange from the record's texts: the agent, the open flags, and
 * default header lines the extra headers lack. It also turns Set-Cookie lines into pairs and
 * cookies to store. Every header check is a case-insensitive substring search, not a match of
 * whole names.
 */
#include "web/http_headers.h"

#include <wininet.h>

#include "kit/text.h"
#include "web/url_text.h"

const char kDefaultAgent[] =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; .NET CLR 3.0.04506.648; "
    ".NET CLR 3.5.21022)";

namespace {
const char kCrLf[] = "\r\n";
const char kAcceptLine[] =
    "Accept: image/gif, image/bmp, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";

bool Holds(const std::string& text, const char* word) { return kit::FindText(text, word, 1, true) > 0; }
}  // namespace

bool IsHttpsUrl(const std::string& url) { return kit::EqualsIgnoreCaseAscii(url.substr(0, 8), "https://"); }

std::string AgentFromHeaders(const std::string& extraHeaders) {
  if (!Holds(extraHeaders, "User-Agent:")) return kDefaultAgent;
  return kit::TrimSpaces(TextBetween(extraHeaders, "User-Agent:", kCrLf));
}

DWORD RequestFlags(bool https, const std::string& cookies, bool allowRedirects) {
  if (https) return INTERNET_FLAG_SECURE;
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  // A cookie text of the caller's own turns off the library's cookie handling, so only the Cookie
  // line added below is sent.
  if (!kit::TrimSpaces(cookies).empty()) flags |= INTERNET_FLAG_NO_COOKIES;
  if (!allowRedirects) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  return flags;
}

std::string CompleteHeaders(const std::string& extraHeaders, const std::string& url, const std::string& method,
                            const std::string& body, const std::string& cookies) {
  std::string h = extraHeaders;
  // Any line holding "Accept", an Accept-Language line among them, also counts, and then no Accept
  // line is added.
  if (!Holds(h, "Accept")) h += std::string(kAcceptLine) + kCrLf;
  // Checked before "Referer", which "RefererNo" also contains: the marker goes and no Referer line
  // is added.
  if (Holds(h, "RefererNo")) {
    h = kit::ReplaceText(h, "RefererNo", "", 1);
  } else if (!Holds(h, "Referer")) {
    h += "Referer: " + url + kCrLf;
  }
  if (!Holds(h, "Accept-Language")) h += std::string("Accept-Language: zh-cn") + kCrLf;
  if (method == "POST" && !body.empty()) {
    if (!Holds(h, "Content-Type")) h += std::string("Content-Type: application/x-www-form-urlencoded") + kCrLf;
    // The byte count of the body: "a=1&b=2" gives Content-Length: 7.
    if (!Holds(h, "Content-Length")) h += "Content-Length: " + std::to_string(body.size()) + kCrLf;
  }
  if (!cookies.empty()) h += "Cookie: " + cookies + kCrLf + kCrLf;
  return h;
}

std::string TakeResponseCookies(const std::string& rawHeaders, std::vector<ResponseCookie>* cookies) {
  std::string pairs;
  if (!Holds(rawHeaders, "Set-Cookie: ")) return pairs;
  for (const std::string& line : kit::SplitText(rawHeaders, kCrLf)) {
    if (!Holds(line, "Set-Cookie: ")) continue;
    std::string rest = line.substr(12);
    // A cookie without attributes counts whole.
    pairs += (kit::FindText(rest, ";") > 0 ? TextLeftOf(rest, ";") : rest) + ";";
    // FindText counts from 1, so rest.substr(0, eq - 1) is the name and rest.substr(eq) starts
    // after "=". For example, "id=5; path=/" gives the pair "id=5;", the name "id" and the data
    // "5; path=/".
    int eq = kit::FindText(rest, "=");
    if (eq > 0) cookies->push_back({rest.substr(0, eq - 1), rest.substr(eq)});
    else cookies->push_back({std::string(), rest});
  }
  return pairs;
}
