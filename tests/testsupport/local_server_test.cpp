// The loopback server that other tests rely on: routes, request log, files with ranges.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include "support/local_server.h"
#include "support/test_paths.h"

namespace {

// Fetches a URL directly, with no proxy, and returns the body; a failed open returns "". RELOAD
// and NO_CACHE_WRITE make every call reach the server, so each one shows in its request log.
std::string Get(const std::string& url, const char* headers = nullptr) {
  HINTERNET net = InternetOpenA("t", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  // A length of -1 tells WinINet that the extra headers are a null-terminated string.
  HINTERNET req = InternetOpenUrlA(net, url.c_str(), headers, headers ? DWORD(-1) : 0,
                                   INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
  std::string body;
  if (req) {
    char buf[4096];
    DWORD n = 0;
    while (InternetReadFile(req, buf, sizeof buf, &n) && n) body.append(buf, n);
    InternetCloseHandle(req);
  }
  InternetCloseHandle(net);
  return body;
}

TEST(LocalServer, ServesRoutesAndFilesAndLogsRequests) {
  std::string dir = testing_paths::ScratchDir("local_server");
  testing_paths::WriteFileBytes(dir + "\\blob.bin", "0123456789");
  e2e::LocalServer srv(dir);
  ASSERT_TRUE(srv.Start({"--files", dir}));
  e2e::Route r;
  // The explicit length keeps the NUL and the 'x' after it in the body, so the route must pass
  // bytes through unaltered.
  r.body = std::string("中文\0x", 6);
  srv.SetRoute("/a.txt", r);
  EXPECT_EQ(Get(srv.Url("/a.txt")), r.body);
  EXPECT_EQ(Get(srv.Url("/blob.bin")), "0123456789");
  // HTTP ranges include both ends: bytes 3 through 5 of "0123456789" are "345".
  EXPECT_EQ(Get(srv.Url("/blob.bin"), "Range: bytes=3-5\r\n"), "345");
  auto reqs = srv.Requests();
  ASSERT_EQ(reqs.size(), 3u);
  // rfind(..., 0) matches only at position 0, so this checks the request's first line.
  EXPECT_EQ(reqs[0].rfind("GET /a.txt HTTP/1.1\r\n", 0), 0u) << reqs[0];
  EXPECT_NE(reqs[2].find("Range: bytes=3-5"), std::string::npos);
  srv.Stop();
}

}  // namespace
