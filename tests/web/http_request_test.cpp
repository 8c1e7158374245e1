// What HttpRequest puts on the wire and what it hands back, against a loopback server.
#include <gtest/gtest.h>

#include "web/http_headers.h"
#include "web/http_request.h"
#include "web_server_fixture.h"

namespace {

using HttpRequestTest = WebServerTest;

const std::string kAcceptLine =
    "Accept: image/gif, image/bmp, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";

const std::string kDefaultAgentLine =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; "
    ".NET CLR 3.0.04506.648; .NET CLR 3.5.21022)";

// The lines of `raw` that are among `names`, in the order they were sent.
std::vector<std::string> Picked(const std::string& raw, std::initializer_list<const char*> names) {
  std::vector<std::string> out;
  for (const std::string& l : WebServerTest::HeaderLines(raw))
    for (const char* n : names)
      if (_strnicmp(l.c_str(), n, strlen(n)) == 0 && l.size() > strlen(n) && l[strlen(n)] == ':') out.push_back(l);
  return out;
}

TEST_F(HttpRequestTest, PlainGetSendsTheDefaultLinesInOrder) {
  server_->SetRoute("/plain", Body("hello"));
  std::string url = Url("/plain?q=1");
  std::string headers = "untouched", cookies = "untouched";
  EXPECT_EQ(HttpRequest(url, 0, "", "", "", "", 10, &headers, 0, &cookies), "hello");
  auto reqs = Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].rfind("GET /plain?q=1 HTTP/1.1\r\n", 0), 0u) << reqs[0];
  EXPECT_EQ(Picked(reqs[0], {"Accept", "Referer", "Accept-Language"}),
            (std::vector<std::string>{kAcceptLine, "Referer: " + url, "Accept-Language: zh-cn"}));
  EXPECT_EQ(LinesNamed(reqs[0], "User-Agent"), std::vector<std::string>{kDefaultAgentLine});
  EXPECT_TRUE(LinesNamed(reqs[0], "Content-Type").empty());
  // The raw headers: status line and header lines, each ending in CR LF.
  EXPECT_EQ(headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << headers;
  EXPECT_NE(headers.find("Content-Length: 5\r\n"), std::string::npos) << headers;
  EXPECT_EQ(headers.substr(headers.size() - 4), "\r\n\r\n");
  EXPECT_EQ(cookies, "");
}

TEST_F(HttpRequestTest, ExtraHeadersShapeTheDefaultLines) {
  server_->SetRoute("/h", Body("x"));
  const std::string defaultAgent = kDefaultAgentLine;
  struct Case {
    const char* what;
    std::string extra;
    std::vector<std::string> lines;  // Accept, Referer and Accept-Language lines as sent, in order
    std::string agent;
  } cases[] = {
      {"small-letter accept-language stands for both", "accept-language: en-us\r\n",
       {"accept-language: en-us", "Referer: URL"}, defaultAgent},
      {"agent from the extra headers", "User-Agent: Tolvrik-Test/1.0\r\n",
       {kAcceptLine, "Referer: URL", "Accept-Language: zh-cn"}, "User-Agent: Tolvrik-Test/1.0"},
      {"RefererNo removes the Referer line", "X-One: 1\r\nRefererNo", {kAcceptLine, "Accept-Language: zh-cn"},
       defaultAgent},
  };
  for (const Case& c : cases) {
    server_->ClearRequests();
    std::string url = Url("/h");
    EXPECT_EQ(HttpRequest(url, 0, "", c.extra, "", "", 10), "x") << c.what;
    auto reqs = Requests();
    ASSERT_EQ(reqs.size(), 1u) << c.what;
    std::vector<std::string> expected;
    for (const std::string& e : c.lines) expected.push_back(e == "Referer: URL" ? "Referer: " + url : e);
    EXPECT_EQ(Picked(reqs[0], {"Accept", "Referer", "Accept-Language"}), expected) << c.what << "\n" << reqs[0];
    EXPECT_EQ(LinesNamed(reqs[0], "User-Agent"), std::vector<std::string>{c.agent}) << c.what;
    EXPECT_EQ(reqs[0].find("RefererNo"), std::string::npos) << c.what;
  }
}

TEST_F(HttpRequestTest, PostSendsItsBodyWithLengthAndType) {
  server_->SetRoute("/post", Body("ok"));
  std::string url = Url("/post");
  EXPECT_EQ(HttpRequest(url, 1, "", "", "hello world"), "ok");
  EXPECT_EQ(HttpRequest(url, 1), "ok");
  auto reqs = Requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].rfind("POST /post HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(LinesNamed(reqs[0], "Content-Length"), std::vector<std::string>{"Content-Length: 11"});
  EXPECT_EQ(LinesNamed(reqs[0], "Content-Type"),
            std::vector<std::string>{"Content-Type: application/x-www-form-urlencoded"});
  EXPECT_EQ(BodyOf(reqs[0]), "hello world");
  EXPECT_EQ(reqs[1].rfind("POST /post HTTP/1.1\r\n", 0), 0u);
  EXPECT_TRUE(LinesNamed(reqs[1], "Content-Type").empty()) << reqs[1];
  // The library itself may state an empty body's length; we add no line of our own.
  for (const std::string& l : LinesNamed(reqs[1], "Content-Length")) EXPECT_EQ(l, "Content-Length: 0");
  EXPECT_EQ(BodyOf(reqs[1]), "");
}

TEST_F(HttpRequestTest, CookiesGoOutAndComeBack) {
  e2e::Route setter = Body("set");
  setter.headers = {{"Set-Cookie", "tva=1; path=/"}, {"Set-Cookie", "tvb=2; path=/"}};
  server_->SetRoute("/set", setter);
  server_->SetRoute("/echo", Body("echo"));
  std::string url = Url("/set");
  std::string newCookies, headers;
  // With a cookie text the library neither sends nor keeps cookies itself: what is stored
  // afterwards was stored by us.
  EXPECT_EQ(HttpRequest(url, 0, "", "", "", "tvc=3;", 10, &headers, 0, &newCookies), "set");
  EXPECT_EQ(newCookies, "tva=1;tvb=2;");
  EXPECT_NE(headers.find("Set-Cookie: tva=1; path=/\r\n"), std::string::npos) << headers;

  std::string echo = Url("/echo");
  EXPECT_EQ(HttpRequest(echo), "echo");
  EXPECT_EQ(HttpRequest(echo, 0, "", "", "", "   "), "echo");
  EXPECT_EQ(HttpRequest(echo, 0, "", "", "", "own=1;"), "echo");
  auto reqs = Requests();
  ASSERT_EQ(reqs.size(), 4u);
  EXPECT_EQ(LinesNamed(reqs[0], "Cookie"), std::vector<std::string>{"Cookie: tvc=3;"});
  // A later request without cookie text sends what was stored for the host.
  std::vector<std::string> sent = LinesNamed(reqs[1], "Cookie");
  ASSERT_EQ(sent.size(), 1u) << reqs[1];
  EXPECT_NE(sent[0].find("tva=1"), std::string::npos) << sent[0];
  EXPECT_NE(sent[0].find("tvb=2"), std::string::npos) << sent[0];
  // A cookie text of spaces keeps the library's cookies and still makes a Cookie line.
  std::string blank = reqs[2];
  EXPECT_NE(blank.find("tva=1"), std::string::npos) << blank;
  EXPECT_FALSE(LinesNamed(blank, "Cookie").empty()) << blank;
  // A real cookie text is sent alone.
  EXPECT_EQ(LinesNamed(reqs[3], "Cookie"), std::vector<std::string>{"Cookie: own=1;"});
}

TEST_F(HttpRequestTest, RedirectsFollowedOrNot) {
  e2e::Route moved = Body("moved");
  moved.status = 302;
  moved.headers = {{"Location", "/target"}};
  server_->SetRoute("/moved", moved);
  server_->SetRoute("/target", Body("target"));
  std::string url = Url("/moved");
  EXPECT_EQ(HttpRequest(url), "target");
  std::string headers;
  EXPECT_EQ(HttpRequest(url, 0, "", "", "", "", 10, &headers, 0, nullptr, false), "moved");
  EXPECT_EQ(headers.rfind("HTTP/1.1 302", 0), 0u) << headers;
  // The status is not examined: an error page is a body like any other.
  e2e::Route missing = Body("no such page");
  missing.status = 404;
  server_->SetRoute("/missing", missing);
  url = Url("/missing");
  EXPECT_EQ(HttpRequest(url), "no such page");
}

TEST_F(HttpRequestTest, UrlFixUps) {
  server_->SetRoute("/fix", Body("fixed"));
  struct Case {
    std::string url, after, body;
    size_t requests;
  } cases[] = {
      {"  　 ", "  　 ", "", 0},  // blanks only: nothing sent
      {Url("/fix").substr(7), Url("/fix"), "fixed", 1},
      {"HTTP://" + Url("/fix").substr(7), "http://HTTP://" + Url("/fix").substr(7), "", 0},
      // Port 443 on the loopback has no server here: the https URL stays and gives nothing.
      {"https://127.0.0.1/fix", "https://127.0.0.1/fix", "", 0},
  };
  for (Case& c : cases) {
    server_->ClearRequests();
    std::string url = c.url;
    EXPECT_EQ(HttpRequest(url, 0, "", "", "", "", 10), c.body) << c.url;
    EXPECT_EQ(url, c.after);
    EXPECT_EQ(Requests().size(), c.requests) << c.url;
  }
}

TEST_F(HttpRequestTest, ProxyCarriesHttpRequests) {
  // Windows names the target without the default port; Wine 8 writes ":80" into it.
  server_->SetRoute("http://tolvrik.invalid/via-proxy", Body("proxied"));
  server_->SetRoute("http://tolvrik.invalid:80/via-proxy", Body("proxied"));
  std::string url = "http://tolvrik.invalid/via-proxy";
  EXPECT_EQ(HttpRequest(url, 0, "127.0.0.1:" + std::to_string(server_->Port())), "proxied");
  auto reqs = Requests();
  ASSERT_EQ(reqs.size(), 1u);
  std::string line = reqs[0].substr(0, reqs[0].find("\r\n"));
  EXPECT_TRUE(line == "GET http://tolvrik.invalid/via-proxy HTTP/1.1" ||
              line == "GET http://tolvrik.invalid:80/via-proxy HTTP/1.1")
      << line;
}

TEST_F(HttpRequestTest, ResultEncodings) {
  const std::string utf8 = "\xE4\xB8\xAD\xE6\x96\x87";
  server_->SetRoute("/utf8", Body(utf8 + std::string("\0tail", 5)));
  server_->SetRoute("/big5", Body("\xB3\x6F\xAD\xD3"));
  std::string url = Url("/utf8");
  EXPECT_EQ(HttpRequest(url), utf8 + std::string("\0tail", 5)) << "encoding 0 keeps every byte";
  EXPECT_EQ(HttpRequest(url, 0, "", "", "", "", 10, nullptr, 1), "\xD6\xD0\xCE\xC4") << "cut at the zero byte";
  url = Url("/big5");
  // Only the length is certain under Wine, which does not simplify (see text_encoding_test).
  EXPECT_EQ(HttpRequest(url, 0, "", "", "", "", 10, nullptr, 2).size(), 4u);
}

TEST_F(HttpRequestTest, BodyLargerThanOneRead) {
  std::string big;
  for (int i = 0; i < 300000; ++i) big += char('a' + i % 26);
  server_->SetRoute("/big", Body(big));
  std::string url = Url("/big");
  EXPECT_EQ(HttpRequest(url), big);
}

}  // namespace
