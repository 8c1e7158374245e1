/*
 * Splits http and https addresses into host, port and a percent-encoded request target, resolves
 * redirect locations against a base, and forms the Host header. ParseUrl and ResolveLocation share
 * the helpers. ParseAuthority checks the host and port, CleanTarget drops the fragment and
 * supplies a leading "/", and EncodeTarget escapes the result.
 */
#include "xldl/url.h"

#include <cstdlib>

namespace xldl {
namespace {

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

// Percent-encodes what may not travel raw in a request line; keeps existing escapes.
bool EncodeTarget(const std::string& in, std::string& out) {
  // Bytes of 0x80 and up are escaped one by one, e.g. the UTF-8 "é" (C3 A9) becomes "%C3%A9". The
  // "%" itself is kept, so an existing "%20" passes unchanged.
  static const char hex[] = "0123456789ABCDEF";
  out.clear();
  for (unsigned char c : in) {
    if (c < 0x20 || c == 0x7F) return false;
    if (c >= 0x80 || c == ' ' || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
        c == '{' || c == '|' || c == '}') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return true;
}

// Any "@" is rejected, so user names never reach the host. A bracketed host may also hold ":" and
// "%". An empty port, as in "h:", keeps the scheme's default.
bool ParseAuthority(const std::string& auth, bool tls, Url& out) {
  if (auth.empty() || auth.find('@') != std::string::npos) return false;
  std::string host, port;
  if (auth[0] == '[') {
    size_t close = auth.find(']');
    if (close == std::string::npos) return false;
    host = auth.substr(1, close - 1);
    std::string rest = auth.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return false;
      port = rest.substr(1);
    }
    for (char c : host)
      if (!(IsHostChar(c) || c == ':' || c == '%')) return false;
  } else {
    size_t colon = auth.find(':');
    host = auth.substr(0, colon);
    if (colon != std::string::npos) port = auth.substr(colon + 1);
    for (char c : host)
      if (!IsHostChar(c)) return false;
  }
  if (host.empty()) return false;
  long p = tls ? 443 : 80;
  if (!port.empty()) {
    // At most five digits, so strtol cannot overflow before the 1..65535 check.
    if (port.size() > 5) return false;
    for (char c : port)
      if (c < '0' || c > '9') return false;
    p = std::strtol(port.c_str(), nullptr, 10);
    if (p < 1 || p > 65535) return false;
  }
  out.host = host;
  out.port = static_cast<std::uint16_t>(p);
  return true;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Drops the fragment and makes "" into "/".
std::string CleanTarget(std::string t) {
  size_t hash = t.find('#');
  if (hash != std::string::npos) t.resize(hash);
  if (t.empty() || t[0] == '?') t = "/" + t;
  return t;
}

}  // namespace

bool ParseUrl(const std::string& utf8, Url& out) {
  size_t b = 0, e = utf8.size();
  while (b < e && utf8[b] == ' ') ++b;
  while (e > b && utf8[e - 1] == ' ') --e;
  std::string text = utf8.substr(b, e - b);
  size_t sep = text.find("://");
  if (sep == std::string::npos) return false;
  std::string scheme = LowerAscii(text.substr(0, sep));
  Url u;
  if (scheme == "https") u.tls = true;
  else if (scheme != "http") return false;
  std::string rest = text.substr(sep + 3);
  size_t slash = rest.find_first_of("/?#");
  std::string auth = rest.substr(0, slash);
  if (!ParseAuthority(auth, u.tls, u)) return false;
  std::string target = slash == std::string::npos ? "/" : CleanTarget(rest.substr(slash));
  if (!EncodeTarget(target, u.target)) return false;
  out = u;
  return true;
}

bool ResolveLocation(const Url& base, const std::string& location, Url& out) {
  std::string loc = location;
  if (loc.find("://") != std::string::npos) return ParseUrl(loc, out);
  Url u = base;
  if (loc.compare(0, 2, "//") == 0) return ParseUrl((base.tls ? "https:" : "http:") + loc, out);
  std::string target;
  if (!loc.empty() && loc[0] == '/') {
    target = CleanTarget(loc);
  } else {
    // A relative location replaces the last path segment of the base, e.g. base "/a/b?q" with "c"
    // gives "/a/c". base.target always starts with "/", so rfind finds one.
    std::string path = base.target.substr(0, base.target.find('?'));
    path.resize(path.rfind('/') + 1);
    target = CleanTarget(path + loc);
  }
  if (!EncodeTarget(target, u.target)) return false;
  out = u;
  return true;
}

std::string HostHeader(const Url& url) {
  // An IPv6 host gets its brackets back, and the port is added only when it differs from the
  // scheme's default.
  std::string h = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
  if (url.port != (url.tls ? 443 : 80)) h += ":" + std::to_string(url.port);
  return h;
}

}  // namespace xldl
