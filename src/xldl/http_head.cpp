/*
 * Builds the GET requests the downloader sends and parses a response's status line and headers
 * into ResponseHead. BuildGet adds a Range header for partial fetches and omits Referer or Cookie
 * values that contain line breaks. ParseResponseHead reads the status, connection reuse, length,
 * chunking, ranges, redirect target, content type and a validator, preferring ETag over
 * Last-Modified. It rejects a head that is not HTTP or whose Content-Length is not a plain number.
 */
#include "xldl/http_head.h"

#include <cstdlib>

namespace xldl {
namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool SafeValue(const std::string& v) { return v.find_first_of("\r\n") == std::string::npos; }

// A non-negative decimal number filling the whole text.
bool ParseCount(const std::string& s, std::int64_t& out) {
  // At most 18 digits keeps v below 10^18, so v * 10 cannot overflow int64.
  if (s.empty() || s.size() > 18) return false;
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

// "bytes a-b/T", "bytes a-b/*" or "bytes */T".
void ParseContentRange(const std::string& value, ResponseHead& out) {
  std::string v = Lower(Trim(value));
  if (v.compare(0, 6, "bytes ") != 0) return;
  v = Trim(v.substr(6));
  size_t slash = v.find('/');
  if (slash == std::string::npos) return;
  std::string span = v.substr(0, slash), total = v.substr(slash + 1);
  // t stays -1 for "*". rangeTotal is set even when the span that follows is unusable.
  std::int64_t t = -1;
  if (total != "*" && !ParseCount(total, t)) return;
  out.rangeTotal = t;
  if (span == "*") return;
  size_t dash = span.find('-');
  if (dash == std::string::npos) return;
  std::int64_t a, b;
  // Both ends must parse and be in order. "bytes 500-100/1000" leaves the start and end at -1 but
  // sets the total to 1000.
  if (ParseCount(span.substr(0, dash), a) && ParseCount(span.substr(dash + 1), b) && a <= b) {
    out.rangeStart = a;
    out.rangeEnd = b;
  }
}

}  // namespace

std::string BuildGet(const Url& url, const RequestExtras& extras, std::int64_t from, std::int64_t to) {
  std::string r = "GET " + url.target + " HTTP/1.1\r\nHost: " + HostHeader(url) +
                  "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)\r\nAccept: */*\r\n";
  // For example, from 0 and to -1 give "Range: bytes=0-", and from 100 and to 199 give "Range:
  // bytes=100-199".
  if (from >= 0) {
    r += "Range: bytes=" + std::to_string(from) + "-";
    if (to >= 0) r += std::to_string(to);
    r += "\r\n";
  }
  if (!extras.referrer.empty() && SafeValue(extras.referrer)) r += "Referer: " + extras.referrer + "\r\n";
  if (!extras.cookies.empty() && SafeValue(extras.cookies)) r += "Cookie: " + extras.cookies + "\r\n";
  r += "Connection: keep-alive\r\n\r\n";
  return r;
}

bool ParseResponseHead(const std::string& head, ResponseHead& out) {
  out = ResponseHead();
  size_t eol = head.find("\r\n");
  std::string first = head.substr(0, eol);
  if (first.compare(0, 5, "HTTP/") != 0) return false;
  size_t sp = first.find(' ');
  // Three characters must follow the first space. "HTTP/1.1 206 Partial Content" gives status 206,
  // and "HTTP/1.1 099" is rejected.
  if (sp == std::string::npos || first.size() < sp + 4) return false;
  std::int64_t status = 0;
  if (!ParseCount(first.substr(sp + 1, 3), status) || status < 100) return false;
  out.status = static_cast<int>(status);
  bool http10 = first.compare(0, 8, "HTTP/1.0") == 0;
  // HTTP/1.0 closes by default. Any "close" in Connection closes either version, and a 1.0
  // "keep-alive", checked second, wins over a "close" in the same value.
  out.closeAfter = http10;
  std::string etag, modified;
  size_t pos = eol == std::string::npos ? head.size() : eol + 2;
  while (pos < head.size()) {
    size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(pos, end - pos);
    pos = end + 2;
    size_t colon = line.find(':');
    // Lines without a colon are skipped. Names compare in lower case, and a repeated header
    // overwrites the earlier value.
    if (colon == std::string::npos) continue;
    std::string name = Lower(Trim(line.substr(0, colon)));
    std::string value = Trim(line.substr(colon + 1));
    if (name == "content-length") {
      std::int64_t n;
      if (!ParseCount(value, n)) return false;  // a length we cannot trust
      out.contentLength = n;
    } else if (name == "transfer-encoding") {
      out.chunked = Lower(value).find("chunked") != std::string::npos;
    } else if (name == "connection") {
      std::string v = Lower(value);
      if (v.find("close") != std::string::npos) out.closeAfter = true;
      if (v.find("keep-alive") != std::string::npos && http10) out.closeAfter = false;
    } else if (name == "accept-ranges") {
      out.acceptRanges = Lower(value).find("bytes") != std::string::npos;
    } else if (name == "content-range") {
      ParseContentRange(value, out);
    } else if (name == "location") {
      out.location = value;
    } else if (name == "content-type") {
      std::string v = Lower(value);
      out.contentType = Trim(v.substr(0, v.find(';')));
    } else if (name == "etag") {
      etag = value;
    } else if (name == "last-modified") {
      modified = value;
    }
  }
  // Chunked transfer overrides any Content-Length, so the body length is unknown.
  if (out.chunked) out.contentLength = -1;
  out.validator = !etag.empty() ? etag : modified;
  return true;
}

}  // namespace xldl
