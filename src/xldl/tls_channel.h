// TLS over a raw connection with the system's Schannel; the server's certificate chain and
// name are checked against the system's trusted roots. The stream ends orderly (Closed) only
// after the peer's close notice; a TCP end without it is a truncation (Reset).
#pragma once
#define SECURITY_WIN32
#include <windows.h>
#include <security.h>
#include <schannel.h>

#include <string>

#include "xldl/net_connection.h"

namespace xldl {

class TlsChannel {
 public:
  TlsChannel() = default;
  ~TlsChannel();
  TlsChannel(const TlsChannel&) = delete;
  TlsChannel& operator=(const TlsChannel&) = delete;

  NetResult Handshake(RawIo& io, const std::string& host);
  NetResult Send(RawIo& io, const char* data, size_t n);
  NetResult Recv(RawIo& io, char* buf, size_t cap, size_t& got);

 private:
  bool CertificateTrusted(const std::wstring& host);
  NetResult ReadMore(RawIo& io);

  CredHandle cred_ = {};
  CtxtHandle ctx_ = {};
  bool haveCred_ = false, haveCtx_ = false;
  SecPkgContext_StreamSizes sizes_ = {};
  std::string in_;     // encrypted bytes not yet decrypted
  std::string plain_;  // decrypted bytes not yet handed out
  size_t plainPos_ = 0;
  // The last record held no data: Wine's form of the peer's close notice (Windows says
  // SEC_I_CONTEXT_EXPIRED), so an end of the stream right behind it is orderly.
  bool emptyRecord_ = false;
};

}  // namespace xldl
