// HTTPS: the server's certificate must chain to a trusted root and name the host.
#include "engine_fixture.h"
#include "support/local_server.h"
#include "support/test_paths.h"
#include "tls_material.h"

namespace dltest {
namespace {

class Https : public EngineTest {};

TEST_F(Https, DownloadsFromATrustedServerAndRefusesAnUntrustedOne) {
  const TlsMaterial& tls = Tls();
  ASSERT_TRUE(tls.ok) << "openssl or the certificate store failed";
  Scratch("download_https");
  // The size is not a whole number of MiB, so the last piece is a short one.
  const std::int64_t size = (3 << 20) + 99;
  ASSERT_TRUE(WritePatternFile(files_ + "\\s.bin", size, 11));

  // This test starts its own server instead of calling Serve, because it needs the TLS options.
  e2e::LocalServer server(dir_);
  ASSERT_TRUE(server.Start({"--files", files_, "--tls-cert", tls.trustedCert, "--tls-key", tls.trustedKey}));
  std::int32_t h = engine_.CreateTask("https://localhost:" + std::to_string(server.Port()) + "/s.bin", "s.gho", out_);
  ASSERT_EQ(engine_.StartTask(h), 1);
  xl::TaskInfo info = WaitFor(h, Ended, 60000);
  ASSERT_EQ(info.status, xl::kComplete) << "error " << info.errorCode;
  EXPECT_EQ(Compare(files_ + "\\s.bin", out_ + "\\s.gho"), "");
  // At least two ranged GETs show that the download was split into pieces over TLS.
  EXPECT_GE(RangeStarts(server.Requests()).size(), 2u) << "ranges work over TLS too";

  // Serves the same files with a certificate from the stranger pair.
  e2e::LocalServer stranger(testing_paths::ScratchDir("download_https_other"));
  ASSERT_TRUE(stranger.Start({"--files", files_, "--tls-cert", tls.strangerCert, "--tls-key", tls.strangerKey}));
  std::int32_t u = engine_.CreateTask("https://localhost:" + std::to_string(stranger.Port()) + "/s.bin", "u.gho", out_);
  ASSERT_EQ(engine_.StartTask(u), 1);
  info = WaitFor(u, Ended, 20000);
  EXPECT_EQ(info.status, xl::kFailed);
  EXPECT_EQ(info.errorCode, xl::kErrBadAddress) << "a certificate nobody vouches for is refused";
  // The refused task leaves no file under its final name.
  EXPECT_FALSE(testing_paths::FileExists(out_ + "\\u.gho"));
}

}  // namespace
}  // namespace dltest
