// HTTPS: the server's certificate must chain to a trusted root and name the host.
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>

#include "engine_fixture.h"
#include "support/local_server.h"
#include "support/test_paths.h"

namespace dltest {
namespace {

// Adds the certificate to the current user's trusted roots (in the test's Wine prefix) and
// takes it out again when done. A system store writes what is added when it is closed.
class TrustedRoot {
 public:
  explicit TrustedRoot(const std::string& pem) {
    DWORD n = 0;
    if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &n, nullptr, nullptr)) return;
    der_.assign(n, '\0');
    CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, reinterpret_cast<BYTE*>(der_.data()), &n,
                         nullptr, nullptr);
    HCERTSTORE store = Open();
    if (!store) return;
    added_ = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, Der(), n, CERT_STORE_ADD_REPLACE_EXISTING,
                                              nullptr) != 0;
    CertCloseStore(store, 0);
  }
  // Wine does not write a removal through the store back to the registry, so the certificate's
  // registry key is removed directly.
  ~TrustedRoot() {
    if (!added_) return;
    PCCERT_CONTEXT mine = CertCreateCertificateContext(X509_ASN_ENCODING, Der(), static_cast<DWORD>(der_.size()));
    BYTE hash[20];
    DWORD n = sizeof hash;
    if (mine && CertGetCertificateContextProperty(mine, CERT_SHA1_HASH_PROP_ID, hash, &n)) {
      std::string key = "Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\";
      for (DWORD i = 0; i < n; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", hash[i]);
        key += hex;
      }
      RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
    }
    if (mine) CertFreeCertificateContext(mine);
  }
  bool Added() const { return added_; }

 private:
  static HCERTSTORE Open() {
    return CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
  }
  const BYTE* Der() const { return reinterpret_cast<const BYTE*>(der_.data()); }
  std::string der_;
  bool added_ = false;
};

class Https : public EngineTest {};

// A self-signed certificate for localhost; false when openssl failed.
bool MakeCertificate(const std::string& cert, const std::string& key) {
  return RunUnix("/usr/bin/openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost"
                 " -addext subjectAltName=DNS:localhost -keyout " + e2e::WinToUnix(key) + " -out " +
                 e2e::WinToUnix(cert) + " 2>/dev/null") == 0;
}

TEST_F(Https, DownloadsFromATrustedServerAndRefusesAnUntrustedOne) {
  Scratch("download_https");
  const std::int64_t size = (3 << 20) + 99;
  ASSERT_TRUE(WritePatternFile(files_ + "\\s.bin", size, 11));
  std::string cert = dir_ + "\\cert.pem", key = dir_ + "\\key.pem";
  std::string otherCert = dir_ + "\\other.pem", otherKey = dir_ + "\\otherkey.pem";
  ASSERT_TRUE(MakeCertificate(cert, key));
  ASSERT_TRUE(MakeCertificate(otherCert, otherKey));
  // Trusted before this process checks any chain: Wine's chain engine keeps the roots it first read.
  TrustedRoot root(testing_paths::ReadFileBytes(cert));
  ASSERT_TRUE(root.Added());

  e2e::LocalServer server(dir_);
  ASSERT_TRUE(server.Start({"--files", files_, "--tls-cert", cert, "--tls-key", key}));
  std::int32_t h = engine_.CreateTask("https://localhost:" + std::to_string(server.Port()) + "/s.bin", "s.gho", out_);
  ASSERT_EQ(engine_.StartTask(h), 1);
  xl::TaskInfo info = WaitFor(h, Ended, 60000);
  ASSERT_EQ(info.status, xl::kComplete) << "error " << info.errorCode;
  EXPECT_EQ(Compare(files_ + "\\s.bin", out_ + "\\s.gho"), "");
  EXPECT_GE(RangeStarts(server.Requests()).size(), 2u) << "ranges work over TLS too";

  e2e::LocalServer stranger(testing_paths::ScratchDir("download_https_other"));
  ASSERT_TRUE(stranger.Start({"--files", files_, "--tls-cert", otherCert, "--tls-key", otherKey}));
  std::int32_t u = engine_.CreateTask("https://localhost:" + std::to_string(stranger.Port()) + "/s.bin", "u.gho", out_);
  ASSERT_EQ(engine_.StartTask(u), 1);
  info = WaitFor(u, Ended, 20000);
  EXPECT_EQ(info.status, xl::kFailed);
  EXPECT_EQ(info.errorCode, xl::kErrBadAddress) << "a certificate nobody vouches for is refused";
  EXPECT_FALSE(testing_paths::FileExists(out_ + "\\u.gho"));
}

}  // namespace
}  // namespace dltest
