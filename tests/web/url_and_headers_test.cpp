// The text side of the exchange: URL pieces, markers, the header text and Set-Cookie lines.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include "kit/text.h"
#include "web/http_headers.h"
#include "web/request_exchange.h"
#include "web/url_text.h"

namespace {

// The Accept line that most completed header texts below expect; it follows the caller's own extra
// lines and comes before any added Referer and Accept-Language.
const std::string kAccept =
    "Accept: image/gif, image/bmp, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";

// The host comes back lower-cased, the path keeps its query, a missing path becomes "/", and the
// port falls back to 80; a non-numeric port such as ":x1" gives 0.
TEST(UrlText, HostPathAndPort) {
  struct Case {
    const char* url;
    const char* host;
    const char* path;
    int port;
  } cases[] = {
      {"http://Example.COM/a/b?x=1", "example.com", "/a/b?x=1", 80},
      {"http://example.com:8080/file.txt", "example.com", "/file.txt", 8080},
      // Scheme texts are removed in exact case only; HttpRequest never passes "HTTP://" on.
      {"HTTP://example.com:81/", "http", "//example.com:81/", 81},
      {"http://example.com", "example.com", "/", 80},
      {"http://example.com:x1/", "example.com", "/", 0},
      {"https://secure.example.com/p", "secure.example.com", "/p", 0},  // https uses 443 whatever this says
      {"example.com:9000/q", "example.com", "/q", 9000},
      // A query with no "/" behind the host ends up in the host: such a request cannot be sent.
      {"http://example.com?a=1", "example.com?a=1", "/", 80},
      // Every scheme text is removed, also one inside the query.
      {"http://h.cn/go?to=http://x.cn/y", "h.cn", "/go?to=http://x.cn/y", 80},
  };
  // Each failure is tagged with its URL, so the failing case is named.
  for (const Case& c : cases) {
    EXPECT_EQ(UrlGetHost(c.url), c.host) << c.url;
    EXPECT_EQ(UrlGetPath(c.url), c.path) << c.url;
    EXPECT_EQ(UrlGetPort(c.url), c.port) << c.url;
  }
}

TEST(UrlText, MarkersAndLeftParts) {
  // The start marker matches without regard to case ("User-Agent:" finds "user-agent:"), and the
  // text up to the end marker comes back untrimmed, blanks included.
  EXPECT_EQ(TextBetween("X: 1\r\nuser-agent: Foo/2 \r\nY: 2\r\n", "User-Agent:", "\r\n"), " Foo/2 ");
  // As the result "a.htm" shows, "#引号" inside a marker matches a double-quote character.
  EXPECT_EQ(TextBetween("href=\"a.htm\" x", "href=#引号", "#引号"), "a.htm");
  // If either marker is missing, the result is empty.
  EXPECT_EQ(TextBetween("abc", "x", "c"), "");
  EXPECT_EQ(TextBetween("abc", "a", "x"), "");
  // "中" is D6 D0; a marker made of its trail byte and the next byte must not match inside it.
  EXPECT_EQ(TextBetween("\xD6\xD0" "A[v]", "\xD0" "A", "]"), "");
  // TextLeftOf gives the text before the separator; when there is no separator it gives empty
  // text, not the whole input.
  EXPECT_EQ(TextLeftOf("a=1; path=/", ";"), "a=1");
  EXPECT_EQ(TextLeftOf("a=1", ";"), "");
  // Unlike TextBetween, the search is case-sensitive: "aB" skips "Ab" and matches only at the end.
  EXPECT_EQ(TextLeftOf("Ab;aB", "aB"), "Ab;");
}

TEST(UrlText, ReplaceTextKeepsCharactersWhole) {
  EXPECT_EQ(kit::ReplaceText("a-b-c", "-", "+"), "a+b+c");
  // The fourth argument limits the count: with 1, only the first "-" is replaced.
  EXPECT_EQ(kit::ReplaceText("a-b-c", "-", "", 1), "ab-c");
  // A count of -1 with true replaces every match without regard to case, so "a" matches "A".
  EXPECT_EQ(kit::ReplaceText("xAx", "a", "b", -1, true), "xbx");
  EXPECT_EQ(kit::ReplaceText("", "a", "b"), "");
  // D6 D0 is one character: its trail byte D0 is not replaced.
  EXPECT_EQ(kit::ReplaceText("\xD6\xD0\xD0", "\xD0", "-"), "\xD6\xD0-");
}

TEST(HttpHeaders, AgentAndFlags) {
  // With no User-Agent line, the fixed default agent text is used.
  EXPECT_EQ(AgentFromHeaders(""),
            "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; .NET CLR 3.0.04506.648; "
            ".NET CLR 3.5.21022)");
  // The value is trimmed of ASCII blanks and the trailing full-width space.
  EXPECT_EQ(AgentFromHeaders("X: 1\r\nUser-Agent:  Foo/1.0　\r\n"), "Foo/1.0");
  EXPECT_EQ(AgentFromHeaders("USER-AGENT: Foo\r\n"), "Foo");
  EXPECT_EQ(AgentFromHeaders("User-Agent: Foo"), "") << "no CR LF behind the line";

  // The flags of a plain http request with cookies left to the library.
  const DWORD base = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  EXPECT_EQ(RequestFlags(false, "", true), base);
  EXPECT_EQ(RequestFlags(false, "   ", true), base) << "blank cookie text";
  // Non-blank cookie text with false as the last argument adds both NO_COOKIES and
  // NO_AUTO_REDIRECT to the base.
  EXPECT_EQ(RequestFlags(false, "a=1;", false), base | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTO_REDIRECT);
  // An https request gets INTERNET_FLAG_SECURE alone, without any base flag.
  EXPECT_EQ(RequestFlags(true, "a=1;", false), DWORD(INTERNET_FLAG_SECURE));

  EXPECT_TRUE(IsHttpsUrl("https://a/"));
  EXPECT_TRUE(IsHttpsUrl("HTTPS://a/"));
  EXPECT_FALSE(IsHttpsUrl("http://a/?next=https://b/"));
}

// Lines are appended as Accept, Referer (the URL itself) and Accept-Language: zh-cn. Content-Type
// and Content-Length come only for a POST with a body ("hello world" gives 11). A Cookie line,
// even a blank one, is followed by an extra CR LF that closes the header block.
TEST(HttpHeaders, CompletedHeaderText) {
  const std::string url = "http://h/p";
  struct Case {
    const char* what;
    std::string extra, method, body, cookies, expected;
  } cases[] = {
      {"plain GET", "", "GET", "", "", kAccept + "Referer: http://h/p\r\nAccept-Language: zh-cn\r\n"},
      {"lower-case accept-language", "accept-language: en\r\n", "GET", "", "",
       "accept-language: en\r\nReferer: http://h/p\r\n"},
      {"marker removed", "X: 1\r\nRefererNo", "GET", "", "", "X: 1\r\n" + kAccept + "Accept-Language: zh-cn\r\n"},
      {"own referer", "Referer: r\r\n", "GET", "", "", "Referer: r\r\n" + kAccept + "Accept-Language: zh-cn\r\n"},
      {"POST with a body", "", "POST", "hello world", "",
       kAccept + "Referer: http://h/p\r\nAccept-Language: zh-cn\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 11\r\n"},
      {"POST without a body", "", "POST", "", "", kAccept + "Referer: http://h/p\r\nAccept-Language: zh-cn\r\n"},
      {"cookie line ends the headers", "", "GET", "", "a=1;",
       kAccept + "Referer: http://h/p\r\nAccept-Language: zh-cn\r\nCookie: a=1;\r\n\r\n"},
      {"blank cookie text", "", "GET", "", "  ", kAccept + "Referer: http://h/p\r\nAccept-Language: zh-cn\r\nCookie:   \r\n\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(CompleteHeaders(c.extra, url, c.method, c.body, c.cookies), c.expected) << c.what;
}

// Each taken line adds "name=value;" to the returned text, cut at the first ";", while the stored
// data keeps the attributes.
TEST(HttpHeaders, SetCookieLines) {
  std::vector<ResponseCookie> stored;
  std::string raw =
      "HTTP/1.1 200 OK\r\nset-cookie: a=1; path=/\r\nSet-Cookie:x=9\r\nSet-Cookie: b=2\r\nContent-Length: 0\r\n\r\n";
  EXPECT_EQ(TakeResponseCookies(raw, &stored), "a=1;b=2;") << "a line without a blank after the colon is not taken";
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].name, "a");
  EXPECT_EQ(stored[0].data, "1; path=/");
  EXPECT_EQ(stored[1].name, "b");
  EXPECT_EQ(stored[1].data, "2");
  stored.clear();
  // A response with no Set-Cookie line gives empty text and stores nothing.
  EXPECT_EQ(TakeResponseCookies("HTTP/1.1 200 OK\r\n\r\n", &stored), "");
  EXPECT_TRUE(stored.empty());
}

TEST(RequestExchangeRecord, TravelsThroughTheMemoryFile) {
  RequestExchange out;
  // Each slot gets its own text, slot1, slot2 and so on, so a swapped slot would show.
  for (int i = 0; i < RequestExchange::kSlotCount; ++i) out.slot[i] = std::string("slot") + char('1' + i);
  // The body holds a zero byte, so lengths must travel with the bytes, not rely on C strings.
  out.slot[RequestExchange::kBody] = std::string("a\0b", 3);
  MemoryFile file;
  ASSERT_TRUE(WriteExchange(file, out));
  RequestExchange in;
  ASSERT_TRUE(ReadExchange(file, &in));
  EXPECT_EQ(in.slot, out.slot);

  // Fewer slots read back as empty ones, more are dropped; a cut record is refused.
  const std::string two = std::string("\x02\0\0\0\x01\0\0\0a\x00\0\0\0", 13);
  ASSERT_TRUE(file.WriteAtStart(two));
  ASSERT_TRUE(ReadExchange(file, &in));
  EXPECT_EQ(in.slot[0], "a");
  EXPECT_EQ(in.slot[6], "");
  // Nine one-byte slots make 4 + 9 × 5 = 49 bytes.
  std::string nine("\x09\0\0\0", 4);
  for (int i = 0; i < 9; ++i) nine += std::string("\x01\0\0\0", 4) + char('a' + i);
  ASSERT_TRUE(file.WriteAtStart(nine));
  ASSERT_TRUE(ReadExchange(file, &in));
  // The seventh slot holds 'a' + 6.
  EXPECT_EQ(in.slot[6], "g");
  // 20 bytes are the count, three whole slots (15 bytes) and one byte of the fourth slot's length.
  ASSERT_TRUE(file.WriteAtStart(nine.substr(0, 20)));
  EXPECT_FALSE(ReadExchange(file, &in));
  ASSERT_TRUE(file.WriteAtStart(""));
  EXPECT_FALSE(ReadExchange(file, &in));
}

}  // namespace
