// A file gets its final name, and its task "完成", only when every byte arrived: answers that end
// early or cannot be trusted leave no final file, next to the answers that do complete.
#include "engine_fixture.h"
#include "support/local_server.h"
#include "support/test_paths.h"
#include "tls_material.h"

namespace dltest {
namespace {

using testing_paths::FileExists;

class Integrity : public EngineTest {};

std::string Pattern(size_t n) {
  std::string s(n, '\0');
  // Each byte is 'a' plus (i*7 + i/251) mod 26. For example, i=0 gives 'a', i=1 gives 'h', and
  // i=251 gives 1758 mod 26 = 16, which is 'q'. A misplaced block therefore shows up as different
  // bytes.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return s;
}

TEST_F(Integrity, OnlyWholeTrustedAnswersComplete) {
  const TlsMaterial& tls = Tls();
  ASSERT_TRUE(tls.ok) << "openssl or the certificate store failed";
  Scratch("download_integrity");
  // 400000 bytes is large enough that a reset after 150000 bytes cuts the body in the middle.
  const std::string body = Pattern(400000);

  // There are three servers: plain HTTP, TLS with the trusted certificate, and TLS with a
  // certificate from an issuer that is not trusted. Each has its own folder.
  e2e::LocalServer plain(dir_ + "\\plain");
  CreateDirectoryA((dir_ + "\\plain").c_str(), nullptr);
  ASSERT_TRUE(plain.Start());
  e2e::LocalServer secure(dir_ + "\\secure");
  CreateDirectoryA((dir_ + "\\secure").c_str(), nullptr);
  ASSERT_TRUE(secure.Start({"--tls-cert", tls.trustedCert, "--tls-key", tls.trustedKey}));
  e2e::LocalServer issued(dir_ + "\\issued");
  CreateDirectoryA((dir_ + "\\issued").c_str(), nullptr);
  ASSERT_TRUE(issued.Start({"--tls-cert", tls.issuedCert, "--tls-key", tls.issuedKey}));

  e2e::Route unframed;  // no length, not chunked: the body ends with the connection
  unframed.body = body;
  unframed.noLength = true;
  e2e::Route reset = unframed;
  // The connection is reset after 150000 of the 400000 bytes. With no length in the answer, only
  // an orderly end can mark the body as whole.
  reset.resetAfter = 150000;
  e2e::Route cut = unframed;  // over TLS: all bytes, then the TCP end without the close notice
  cut.noCloseNotify = true;
  e2e::Route unknownTotal;
  // A 206 whose total is "*" gives no file size to check the piece against.
  unknownTotal.raw = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-99/*\r\nContent-Length: 100\r\n\r\n" +
                     body.substr(0, 100);
  plain.SetRoute("/unframed", unframed);
  plain.SetRoute("/reset", reset);
  plain.SetRoute("/unknown-total", unknownTotal);
  secure.SetRoute("/unframed", unframed);
  secure.SetRoute("/cut", cut);
  issued.SetRoute("/unframed", unframed);
  auto https = [](const e2e::LocalServer& s, const char* path) {
    return "https://localhost:" + std::to_string(s.Port()) + path;
  };

  struct Case {
    const char* what;
    std::string url, name;
    bool completes;
    std::int32_t error;  // when it fails
  };
  const Case cases[] = {
      {"reset in the middle of an unframed body", plain.Url("/reset"), "reset.gho", false, xl::kErrTimeout},
      {"TLS closed without the close notice", https(secure, "/cut"), "cut.gho", false, xl::kErrTimeout},
      {"206 with an unknown total", plain.Url("/unknown-total"), "total.gho", false, xl::kErrPieceCheck},
      {"certificate from an untrusted issuer", https(issued, "/unframed"), "issuer.gho", false, xl::kErrBadAddress},
      {"orderly end of an unframed body", plain.Url("/unframed"), "plain.gho", true, 0},
      {"TLS close notice ends an unframed body", https(secure, "/unframed"), "secure.gho", true, 0},
  };
  // Side by side; two seconds without progress is a time-out.
  std::vector<std::int32_t> handles;
  for (const Case& c : cases) {
    std::int32_t h = engine_.CreateTask(c.url, c.name, out_, "", "", 1, 1, 2);
    EXPECT_GT(h, 0) << c.what;
    EXPECT_EQ(engine_.StartTask(h), 1) << c.what;
    handles.push_back(h);
  }
  // All tasks run together. Each one is awaited in turn, so the waits overlap with the downloads
  // still in progress.
  for (size_t i = 0; i < handles.size(); ++i) {
    const Case& c = cases[i];
    xl::TaskInfo info = WaitFor(handles[i], Ended, 30000);
    std::string status, error, n, t, d, s9, s10, s11, sp, r13, r14, left;
    float pct = 0;
    std::int32_t v7, v8, v15, v16;
    // Reads the text form of the status. Of all the outputs, only status is checked.
    engine_.QueryTaskInfo(handles[i], status, error, n, t, d, pct, v7, v8, s9, s10, s11, sp, r13, r14, v15, v16,
                          left);
    std::string target = out_ + "\\" + c.name;
    // A task that completes must show the finished status and the whole body under its final name.
    // A failed task must have the expected error code and no file under the final name.
    if (c.completes) {
      EXPECT_EQ(status, "完成") << c.what << ": " << Describe(info);
      EXPECT_EQ(testing_paths::ReadFileBytes(target), body) << c.what;
    } else {
      EXPECT_NE(status, "完成") << c.what;
      EXPECT_EQ(info.status, xl::kFailed) << c.what << ": " << Describe(info);
      EXPECT_EQ(info.errorCode, c.error) << c.what;
      EXPECT_FALSE(FileExists(target)) << c.what << ": the final name appeared";
    }
  }
}

}  // namespace
}  // namespace dltest
