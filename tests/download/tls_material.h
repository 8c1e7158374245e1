// Certificates for the HTTPS tests, made once per test process by openssl: a self-signed
// certificate for localhost that the prefix trusts, another that nobody trusts, and a
// certificate for localhost issued by a CA that nobody trusts (sent without its issuer).
#pragma once
#include <string>

namespace dltest {

struct TlsMaterial {
  bool ok = false;
  std::string trustedCert, trustedKey;   // trusted as a root for this process's run
  std::string strangerCert, strangerKey; // self-signed, not trusted
  std::string issuedCert, issuedKey;     // issued by an untrusted CA
};

// Wine's chain engine keeps the roots it first read, so this runs before any chain is checked:
// every test of the process that needs a trusted server uses this one certificate.
const TlsMaterial& Tls();

}  // namespace dltest
