// Parts of our download library: addresses, HTTP heads, the piece plan, its progress file,
// private links and file names.
#include <gtest/gtest.h>

#include "xldl/file_names.h"
#include "xldl/http_head.h"
#include "xldl/piece_plan.h"
#include "xldl/thunder_url.h"
#include "xldl/url.h"

namespace {

using xldl::PiecePlan;
using xldl::Span;

TEST(EngineUrl, ParsesHttpAndHttps) {
  struct Case {
    const char* text;
    bool tls;
    const char* host;
    int port;
    const char* target;
  };
  // These cases check several rules: scheme case is ignored, the default ports are 80 and 443, the
  // fragment is dropped, the brackets around IPv6 are removed, non-ASCII bytes and blanks become
  // uppercase %XX, existing escapes are kept, and surrounding blanks are trimmed.
  const Case cases[] = {
    {"http://example.com/a/b.gho", false, "example.com", 80, "/a/b.gho"},
    {"HTTPS://example.com", true, "example.com", 443, "/"},
    {"http://127.0.0.1:8080/x?y=1#frag", false, "127.0.0.1", 8080, "/x?y=1"},
    {"http://[::1]:81/v", false, "::1", 81, "/v"},
    {"http://h/\xE7\xB3\xBB \xE7\xBB\x9F.gho", false, "h", 80, "/%E7%B3%BB%20%E7%BB%9F.gho"},  // UTF-8 and a blank
    {"  http://h/%41  ", false, "h", 80, "/%41"},
  };
  for (const Case& c : cases) {
    xldl::Url u;
    ASSERT_TRUE(xldl::ParseUrl(c.text, u)) << c.text;
    EXPECT_EQ(u.tls, c.tls) << c.text;
    EXPECT_EQ(u.host, c.host) << c.text;
    EXPECT_EQ(u.port, c.port) << c.text;
    EXPECT_EQ(u.target, c.target) << c.text;
  }
  // These are refused: empty text, other schemes, a missing or empty host, user info, port 0,
  // ports above 65535, a port with non-digits, text with no scheme, a blank in the host, CR LF in
  // the target, and a non-ASCII host.
  const char* bad[] = {"", "ftp://h/x", "http://", "http:///x", "http://user@h/x", "http://h:0/", "http://h:99999/",
                       "http://h:8x/", "h/x.gho", "http://h o/", "http://h/a\r\nHost: evil", "http://\xE4\xB8\xAD/"};
  for (const char* b : bad) {
    xldl::Url u;
    EXPECT_FALSE(xldl::ParseUrl(b, u)) << b;
  }
}

TEST(EngineUrl, ResolvesRedirectLocations) {
  xldl::Url base;
  ASSERT_TRUE(xldl::ParseUrl("https://a.com:444/dir/file?q=1", base));
  // A scheme-relative location keeps https and takes port 443. An absolute path keeps host and
  // port 444. A relative name replaces "file" after "/dir/" and drops the base's query.
  const std::pair<const char*, const char*> cases[] = {
    {"http://b.com/x", "http://b.com:80/x"}, {"//c.com/y", "https://c.com:443/y"},
    {"/abs", "https://a.com:444/abs"}, {"rel.gho", "https://a.com:444/dir/rel.gho"},
  };
  for (auto& [loc, want] : cases) {
    xldl::Url u;
    ASSERT_TRUE(xldl::ResolveLocation(base, loc, u)) << loc;
    // Writes the port out even when it is the default, so that the resolved default port is
    // checked too.
    std::string got = std::string(u.tls ? "https://" : "http://") + u.host + ":" + std::to_string(u.port) + u.target;
    EXPECT_EQ(got, want);
  }
}

TEST(EngineHttp, RequestCarriesRangeAndOnlySafeExtras) {
  xldl::Url u;
  ASSERT_TRUE(xldl::ParseUrl("http://h:81/f", u));
  // The first extra becomes the Referer. The second holds CR LF and must vanish completely rather
  // than split into an extra header line.
  std::string r = xldl::BuildGet(u, {"http://ref/", "a=1\r\nX-Evil: 1"}, 100, 199);
  EXPECT_EQ(r.rfind("GET /f HTTP/1.1\r\nHost: h:81\r\n", 0), 0u) << r;
  EXPECT_NE(r.find("\r\nRange: bytes=100-199\r\n"), std::string::npos);
  EXPECT_NE(r.find("\r\nReferer: http://ref/\r\n"), std::string::npos);
  EXPECT_EQ(r.find("X-Evil"), std::string::npos) << "a value with a line break is left out";
  EXPECT_NE(xldl::BuildGet(u, {}, 5, -1).find("Range: bytes=5-\r\n"), std::string::npos);
  EXPECT_EQ(xldl::BuildGet(u, {}, -1, -1).find("Range"), std::string::npos);
}

TEST(EngineHttp, ParsesResponseHeads) {
  xldl::ResponseHead h;
  // The media type comes back in lower case without its parameters, and the ETag is kept with its
  // quotes as the validator.
  ASSERT_TRUE(xldl::ParseResponseHead(
      "HTTP/1.1 206 Partial Content\r\nContent-Length: 100\r\nContent-Range: bytes 100-199/1000\r\n"
      "Content-Type: Application/Octet-Stream; x=y\r\nETag: \"v1\"\r\nAccept-Ranges: bytes",
      h));
  EXPECT_EQ(h.status, 206);
  EXPECT_EQ(h.contentLength, 100);
  EXPECT_EQ(h.rangeStart, 100);
  EXPECT_EQ(h.rangeEnd, 199);
  EXPECT_EQ(h.rangeTotal, 1000);
  EXPECT_EQ(h.contentType, "application/octet-stream");
  EXPECT_EQ(h.validator, "\"v1\"");
  EXPECT_TRUE(h.acceptRanges);
  EXPECT_FALSE(h.closeAfter);

  ASSERT_TRUE(xldl::ParseResponseHead("HTTP/1.0 416 X\r\nContent-Range: bytes */0", h));
  EXPECT_EQ(h.rangeTotal, 0);
  EXPECT_EQ(h.rangeStart, -1);
  EXPECT_TRUE(h.closeAfter) << "HTTP/1.0 closes by default";

  ASSERT_TRUE(xldl::ParseResponseHead("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 5", h));
  EXPECT_TRUE(h.chunked);
  EXPECT_EQ(h.contentLength, -1) << "chunked framing wins";

  // A negative length, a length too large for the field, and a head that is not an HTTP status
  // line are all refused.
  EXPECT_FALSE(xldl::ParseResponseHead("HTTP/1.1 200 OK\r\nContent-Length: -5", h));
  EXPECT_FALSE(xldl::ParseResponseHead("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999", h));
  EXPECT_FALSE(xldl::ParseResponseHead("<html>", h));
}

TEST(EnginePlan, SplitsTheLargestPieceAndCompletes) {
  const std::int64_t M = PiecePlan::kMinPiece;
  PiecePlan p;
  p.Reset(PiecePlan::kUnknown);
  PiecePlan::Piece a, b, c;
  // Before the size is known, only the first connection gets a piece, and that piece runs to
  // kUnknown.
  ASSERT_TRUE(p.Acquire(0, a));
  EXPECT_EQ(a.end, PiecePlan::kUnknown) << "the first connection learns the size";
  EXPECT_FALSE(p.Acquire(1, b)) << "nobody else starts before the size is known";
  p.SetTotal(8 * M);
  // Once the total is 8M, the second connection gets the upper half of piece 0: b starts at 4M and
  // 0 keeps [0,4M).
  ASSERT_TRUE(p.Acquire(1, b));
  EXPECT_EQ(b.begin, 4 * M);
  EXPECT_EQ(p.Room(0), 4 * M);
  p.Advance(0, M);
  // After 0 advances by M, 0 has 3M left and 1 has 4M left. Piece 1 is halved, so c starts at 4M +
  // 2M.
  ASSERT_TRUE(p.Acquire(2, c));
  EXPECT_EQ(c.begin, 4 * M + 2 * M) << "the piece with the most left is halved";
  EXPECT_EQ(p.Downloaded(), M);
  p.Release(0);  // stops after 1 MiB: the rest of its piece is open again
  PiecePlan::Piece d;
  // Releasing 0 reopened [M,4M), and the next Acquire hands back exactly that hole.
  ASSERT_TRUE(p.Acquire(0, d));
  EXPECT_EQ(d.begin, M);
  EXPECT_EQ(d.end, 4 * M);
  // M + 3M from 0, 2M from 1 ([4M,6M)) and 2M from 2 ([6M,8M)) make up the 8M total.
  p.Advance(0, 3 * M);
  p.Advance(1, 2 * M);
  p.Advance(2, 2 * M);
  for (int id : {0, 1, 2}) p.Release(id);
  EXPECT_TRUE(p.Complete());
  EXPECT_EQ(p.Downloaded(), 8 * M);
  PiecePlan::Piece none;
  EXPECT_FALSE(p.Acquire(3, none));
  EXPECT_FALSE(p.HasWork());
}

TEST(EnginePlan, SmallRemaindersAreNotSplit) {
  PiecePlan p;
  // Halving 2*kMinPiece - 1 bytes would leave a piece below kMinPiece, so the first connection
  // keeps the whole file and no work is left for a second one.
  p.Reset(2 * PiecePlan::kMinPiece - 1);
  PiecePlan::Piece a, b;
  ASSERT_TRUE(p.Acquire(0, a));
  EXPECT_FALSE(p.HasWork());
  EXPECT_FALSE(p.Acquire(1, b));
}

TEST(EnginePlan, ProgressFileRoundTripAndRejectsDamage) {
  std::vector<Span> done = {{0, 100}, {200, 300}};
  // The round trip keeps the total, the quoted validator and each done span.
  std::string text = xldl::SaveProgress(1000, "\"etag\"", done);
  std::int64_t total;
  std::string validator;
  std::vector<Span> back;
  ASSERT_TRUE(xldl::LoadProgress(text, total, validator, back));
  EXPECT_EQ(total, 1000);
  EXPECT_EQ(validator, "\"etag\"");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].begin, 200);
  EXPECT_EQ(back[1].end, 300);
  // Text cut 5 characters short is refused, as is text that is not a progress record.
  EXPECT_FALSE(xldl::LoadProgress(text.substr(0, text.size() - 5), total, validator, back)) << "cut short";
  EXPECT_FALSE(xldl::LoadProgress("garbage\r\n", total, validator, back));

  PiecePlan p;
  // Spans [0,100) and [200,300) give 200 bytes done and leave the hole [100,200).
  EXPECT_TRUE(p.LoadDone(1000, done));
  EXPECT_EQ(p.Downloaded(), 200);
  PiecePlan::Piece a;
  ASSERT_TRUE(p.Acquire(0, a));
  EXPECT_EQ(a.begin, 100);
  EXPECT_EQ(a.end, 200) << "resumes at the first hole";
  // A span ending at 300 does not fit a size of 250, and spans must be in ascending order.
  EXPECT_FALSE(p.LoadDone(250, done)) << "spans past the size";
  EXPECT_FALSE(p.LoadDone(1000, {{200, 300}, {0, 100}})) << "out of order";
}

TEST(EngineLinks, PrivateLinks) {
  std::wstring a;
  // "AA" + "http://a/b.gho" + "ZZ" in Base64.
  ASSERT_TRUE(xldl::ParseThunderLink(L"thunder://QUFodHRwOi8vYS9iLmdob1pa", a));
  EXPECT_EQ(a, L"http://a/b.gho");
  // An upper-case scheme and a trailing slash are accepted as well.
  ASSERT_TRUE(xldl::ParseThunderLink(L"THUNDER://QUFodHRwOi8vYS9iLmdob1pa/", a));
  const wchar_t* bad[] = {L"http://a/b", L"thunder://", L"thunder://!!!!", L"thunder://aHR0cDovL2EvYg=="};
  for (const wchar_t* b : bad) EXPECT_FALSE(xldl::ParseThunderLink(b, a));
}

TEST(EngineFiles, PlainFileNames) {
  const wchar_t* good[] = {L"a.gho", L"Win7\u65D7\u8230\u7248.gho", L"con2.gho", L"COM10"};
  for (const wchar_t* g : good) EXPECT_TRUE(xldl::IsPlainFileName(g));
  // Device names are refused with or without an extension (CON, con.gho, LPT1.txt), while con2 and
  // COM10 pass. Dots, separators, drive-relative names, wildcards and control characters are
  // refused too.
  const wchar_t* bad[] = {L"", L".", L"..", L"..\\x.gho", L"a/b.gho", L"C:x", L"CON", L"con.gho", L"LPT1.txt",
                          L"a?.gho", L"a\tb"};
  for (const wchar_t* b : bad) EXPECT_FALSE(xldl::IsPlainFileName(b));
  EXPECT_EQ(xldl::JoinPath(L"D:\\marvosk", L"a.gho"), L"D:\\marvosk\\a.gho");
  // Forward slashes become backslashes, and a trailing separator is not doubled.
  EXPECT_EQ(xldl::JoinPath(L"D:/m/", L"a.gho"), L"D:\\m\\a.gho");
  std::wstring longDir = L"D:\\" + std::wstring(250, L'd');
  EXPECT_EQ(xldl::JoinPath(longDir, L"a"), L"\\\\?\\" + longDir + L"\\a");
}

}  // namespace
