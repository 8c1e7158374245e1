/*
 * Takes URLs apart into host, path and port, and cuts header texts between markers. All of it goes
 * through kit::FindText, whose positions count from 1 and are negative when absent, so each index
 * used is the position minus one.
 */
#include "web/url_text.h"

#include "kit/text.h"

namespace {
// The part of the text before the first `marker`, or all of it.
std::string CutAt(const std::string& text, const char* marker) {
  int at = kit::FindText(text, marker);
  return at < 0 ? text : text.substr(0, at - 1);
}
}  // namespace

std::string UrlGetHost(const std::string& url) {
  std::string rest = kit::ReplaceText(kit::ReplaceText(url, "https://", ""), "http://", "");
  return kit::ToLowerAscii(CutAt(CutAt(rest, "/"), ":"));
}

std::string UrlGetPath(const std::string& url) {
  int host = kit::FindText(url, UrlGetHost(url), 1, true);
  int slash = kit::FindText(url, "/", host < 0 ? 1 : host);
  return slash < 0 ? std::string("/") : url.substr(slash - 1);
}

int UrlGetPort(const std::string& url) {
  std::string authority;
  if (kit::EqualsIgnoreCaseAscii(url.substr(0, 7), "http://")) {
    int slash = kit::FindText(url, "/", 8);
    authority = slash < 0 ? url.substr(7) : url.substr(7, slash - 8);
  } else {
    authority = CutAt(url, "/");
  }
  int colon = kit::FindText(authority, ":");
  if (colon < 0) return 80;
  int port = 0;
  for (size_t i = colon; i < authority.size() && authority[i] >= '0' && authority[i] <= '9'; ++i) {
    port = port * 10 + (authority[i] - '0');
    if (port > 0xFFFFF) break;  // no real port has more digits
  }
  return port;
}

std::string TextBetween(const std::string& text, const std::string& left, const std::string& right) {
  std::string l = kit::ReplaceText(left, "#引号", "\"");
  std::string r = kit::ReplaceText(right, "#引号", "\"");
  int at = kit::FindText(text, l, 1, true);
  if (at < 0) return std::string();
  // The index just past the left marker.
  std::string rest = text.substr(at - 1 + l.size());
  int end = kit::FindText(rest, r, 1, true);
  return end < 0 ? std::string() : rest.substr(0, end - 1);
}

std::string TextLeftOf(const std::string& text, const std::string& marker) {
  int at = kit::FindText(text, marker);
  return at < 0 ? std::string() : text.substr(0, at - 1);
}
