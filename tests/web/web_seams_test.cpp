// Arguments the client hands to Windows that no server can see: the proxy's bypass list, the
// port of an https request, and the simplification call of result encoding 2.
#include <gtest/gtest.h>

#include <string>

#include "web/http_request.h"
#include "web/text_encoding.h"
#include "web/web_seams.h"
#include "web_server_fixture.h"

namespace {

// Records the last open call; the two null flags tell a null pointer from an empty text, which the
// stored strings alone cannot.
struct OpenCall {
  int calls = 0;
  DWORD accessType = 0;
  bool proxyNull = true, bypassNull = true;
  std::string proxy, bypass;
} g_open;

struct ConnectCall {
  int calls = 0;
  INTERNET_PORT port = 0;
  std::string host;
} g_connect;

struct MapCall {
  int calls = 0;
  LCID locale = 0;
  DWORD flags = 0;
  std::string text;
} g_map;

HINTERNET WINAPI RecordOpen(LPCSTR, DWORD type, LPCSTR proxy, LPCSTR bypass, DWORD) {
  ++g_open.calls;
  g_open.accessType = type;
  g_open.proxyNull = !proxy;
  g_open.bypassNull = !bypass;
  g_open.proxy = proxy ? proxy : "";
  g_open.bypass = bypass ? bypass : "";
  return nullptr;  // the exchange ends here, as when the library cannot open
}

// Sets a connect error before returning null, so HttpRequest takes its failure path after a real
// InternetOpen.
HINTERNET WINAPI RecordConnect(HINTERNET, LPCSTR host, INTERNET_PORT port, LPCSTR, LPCSTR, DWORD, DWORD, DWORD_PTR) {
  ++g_connect.calls;
  g_connect.port = port;
  g_connect.host = host;
  SetLastError(ERROR_INTERNET_CANNOT_CONNECT);
  return nullptr;
}

// Answers every mapping with 'S' bytes, so a result shows that it went through here.
int WINAPI RecordMap(LCID locale, DWORD flags, LPCSTR src, int len, LPSTR dest, int destLen) {
  // Returns the input length, so the mapped text is as long as its source.
  ++g_map.calls;
  g_map.locale = locale;
  g_map.flags = flags;
  g_map.text.assign(src, len);
  for (int i = 0; i < len && i < destLen; ++i) dest[i] = 'S';
  return len;
}

// Puts the real functions back whatever the test did.
struct SeamsRestored {
  // Runs even when an ASSERT ends the test early, so later tests get the real functions.
  ~SeamsRestored() {
    web_seams::internetOpen = InternetOpenA;
    web_seams::internetConnect = InternetConnectA;
    web_seams::lcMapString = LCMapStringA;
  }
};

using WebSeams = WebServerTest;

// Access type 1 is the direct type and 3 the proxy type; a proxy is passed on as "http=" followed
// by the address.
TEST_F(WebSeams, BypassListIsAnEmptyTextWithAndWithoutProxy) {
  SeamsRestored restore;
  web_seams::internetOpen = RecordOpen;
  struct Case {
    const char* proxy;
    DWORD accessType;
    const char* proxyList;
  } cases[] = {
      {"", 1, ""},                                  // INTERNET_OPEN_TYPE_DIRECT
      {"10.0.0.1:8080", 3, "http=10.0.0.1:8080"},  // INTERNET_OPEN_TYPE_PROXY
  };
  for (const Case& c : cases) {
    // Reset for each case, so the count of 1 belongs to this request alone.
    g_open = OpenCall();
    std::string url = "http://tolvrik.invalid/x";
    EXPECT_EQ(HttpRequest(url, 0, c.proxy, "", "", "", 10), "") << c.proxy;
    ASSERT_EQ(g_open.calls, 1) << c.proxy;
    EXPECT_EQ(g_open.accessType, c.accessType) << c.proxy;
    EXPECT_FALSE(g_open.proxyNull) << c.proxy;
    EXPECT_EQ(g_open.proxy, c.proxyList) << c.proxy;
    EXPECT_FALSE(g_open.bypassNull) << "a null bypass list makes the library read the user's own";
    EXPECT_EQ(g_open.bypass, "") << c.proxy;
  }
}

// An https URL connects on 443 even when it names 8443, while http uses the named port or 80.
TEST_F(WebSeams, HttpsConnectsToPort443WhateverTheUrlSays) {
  SeamsRestored restore;
  web_seams::internetConnect = RecordConnect;
  const std::pair<const char*, INTERNET_PORT> cases[] = {
      {"https://secure.tolvrik.invalid:8443/p", 443},
      {"https://secure.tolvrik.invalid/p", 443},
      {"http://plain.tolvrik.invalid:8080/p", 8080},
      {"http://plain.tolvrik.invalid/p", 80},
  };
  for (auto& [address, port] : cases) {
    g_connect = ConnectCall();
    std::string url = address;
    EXPECT_EQ(HttpRequest(url, 0, "", "", "", "", 10), "") << address;
    ASSERT_EQ(g_connect.calls, 1) << address;
    EXPECT_EQ(g_connect.port, port) << address;
  }
}

TEST_F(WebSeams, EncodingTwoSimplifiesWithTheChineseLocale) {
  SeamsRestored restore;
  web_seams::lcMapString = RecordMap;
  // Big5 B3 6F AD D3 is GBK DF 40 82 80; the mapping gets those bytes.
  g_map = MapCall();
  EXPECT_EQ(Big5ToGbkSimplified("\xB3\x6F\xAD\xD3"), "SSSS");
  EXPECT_EQ(g_map.calls, 1);
  // 0x804 is the Chinese (PRC) locale and 0x2000000 is LCMAP_SIMPLIFIED_CHINESE.
  EXPECT_EQ(g_map.locale, 0x804u);
  EXPECT_EQ(g_map.flags, 0x2000000u);
  EXPECT_EQ(g_map.text, "\xDF\x40\x82\x80");

  server_->SetRoute("/big5", Body("\xB3\x6F\xAD\xD3"));
  // Encoding 2 yields the mapped "SSSS", encoding 0 the Big5 bytes as sent, and encoding 1 is
  // checked only for not calling the mapping.
  const std::pair<int, std::string> cases[] = {{2, "SSSS"}, {0, "\xB3\x6F\xAD\xD3"}, {1, ""}};
  for (auto& [encoding, body] : cases) {
    g_map = MapCall();
    std::string url = Url("/big5");
    std::string got = HttpRequest(url, 0, "", "", "", "", 10, nullptr, encoding);
    // Only encoding 2 goes through the mapping, exactly once.
    EXPECT_EQ(g_map.calls, encoding == 2 ? 1 : 0) << encoding;
    if (encoding != 1) {
      EXPECT_EQ(got, body) << encoding;
    }
  }
}

}  // namespace
