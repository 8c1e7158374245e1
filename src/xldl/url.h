// Download addresses: http:// and https:// only, split into what a request needs.
#pragma once
#include <cstdint>
#include <string>

namespace xldl {

struct Url {
  bool tls = false;
  std::string host;    // ASCII; an IPv6 address without its brackets
  std::uint16_t port = 0;
  std::string target;  // path and query, percent-encoded ASCII, starting with "/"
};

// UTF-8 text -> parts. Non-ASCII and blank bytes of the path are percent-encoded; control
// characters, user names, non-ASCII host names and other schemes make the address invalid.
bool ParseUrl(const std::string& utf8, Url& out);
// A redirect's Location (absolute, scheme-relative, absolute path or relative path).
bool ResolveLocation(const Url& base, const std::string& location, Url& out);
// The Host header's value.
std::string HostHeader(const Url& url);

}  // namespace xldl
