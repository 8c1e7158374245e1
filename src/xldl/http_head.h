// HTTP/1.1 request lines and response heads.
#pragma once
#include <cstdint>
#include <string>

#include "xldl/url.h"

namespace xldl {

struct RequestExtras {
  std::string referrer;  // Referer header when not empty
  std::string cookies;   // Cookie header when not empty
};

// A GET for bytes [from, to] (to < 0: to the end; from < 0: no Range header).
// Header values with line breaks are left out, so they cannot add headers of their own.
std::string BuildGet(const Url& url, const RequestExtras& extras, std::int64_t from, std::int64_t to);

struct ResponseHead {
  int status = 0;
  std::int64_t contentLength = -1;
  bool chunked = false;
  bool closeAfter = false;  // the connection cannot carry another request
  bool acceptRanges = false;
  std::int64_t rangeStart = -1, rangeEnd = -1, rangeTotal = -1;  // Content-Range
  std::string location;
  std::string contentType;  // lower case, without parameters
  std::string validator;    // ETag, else Last-Modified
};

// `head` is everything before the blank line. False when it is not an HTTP response.
bool ParseResponseHead(const std::string& head, ResponseHead& out);

}  // namespace xldl
