#include "tls_material.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstdio>

#include "engine_fixture.h"
#include "support/local_server.h"
#include "support/test_paths.h"

namespace dltest {
namespace {

// Adds a certificate to the current user's trusted roots (in the test's Wine prefix) and takes
// it out again at the end of the process. A system store writes what is added when closed.
class TrustedRoot {
 public:
  explicit TrustedRoot(const std::string& pem) {
    DWORD n = 0;
    if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &n, nullptr, nullptr)) return;
    der_.assign(n, '\0');
    CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, reinterpret_cast<BYTE*>(der_.data()), &n,
                         nullptr, nullptr);
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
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
  const BYTE* Der() const { return reinterpret_cast<const BYTE*>(der_.data()); }
  std::string der_;
  bool added_ = false;
};

// The openssl steps, as a script (RunUnix's command line cannot hold double quotes).
const char kScript[] =
    "set -e\n"
    "o=/usr/bin/openssl\n"
    "$o req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost"
    " -keyout trusted.key -out trusted.pem 2>/dev/null\n"
    "$o req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost"
    " -keyout stranger.key -out stranger.pem 2>/dev/null\n"
    "$o req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=TolvrikTestIssuer"
    " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
    " -keyout ca.key -out ca.pem 2>/dev/null\n"
    "$o req -new -newkey rsa:2048 -nodes -subj /CN=localhost -keyout issued.key -out issued.csr 2>/dev/null\n"
    "printf 'subjectAltName=DNS:localhost\\nextendedKeyUsage=serverAuth\\n' > issued.ext\n"
    "$o x509 -req -in issued.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile issued.ext"
    " -out issued.pem 2>/dev/null\n";

TlsMaterial Make() {
  TlsMaterial m;
  std::string dir = testing_paths::ScratchDir("tls_material");
  if (!testing_paths::WriteFileBytes(dir + "\\make.sh", kScript)) return m;
  if (e2e::RunUnix("cd " + e2e::WinToUnix(dir) + " && /bin/sh make.sh") != 0) return m;
  m.trustedCert = dir + "\\trusted.pem";
  m.trustedKey = dir + "\\trusted.key";
  m.strangerCert = dir + "\\stranger.pem";
  m.strangerKey = dir + "\\stranger.key";
  m.issuedCert = dir + "\\issued.pem";
  m.issuedKey = dir + "\\issued.key";
  static TrustedRoot* root = nullptr;  // removed again when the process ends
  static struct Remover {
    ~Remover() { delete root; }
  } remover;
  root = new TrustedRoot(testing_paths::ReadFileBytes(m.trustedCert));
  m.ok = root->Added() && testing_paths::FileExists(m.issuedCert);
  return m;
}

}  // namespace

const TlsMaterial& Tls() {
  static const TlsMaterial material = Make();
  return material;
}

}  // namespace dltest
