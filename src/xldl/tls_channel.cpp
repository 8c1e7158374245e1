/*
 * Runs a TLS client over a RawIo connection with Schannel. Handshake acquires credentials and
 * exchanges tokens until the context is set up, then checks the server's chain and name and
 * fetches the record sizes that Send needs. Send wraps data in encrypted records, and Recv
 * decrypts records from in_ into plain_ and hands them out piece by piece. in_ carries encrypted
 * bytes across calls, so bytes that arrive behind the last handshake message are decrypted by the
 * first Recv. Handshake must succeed before Send or Recv is called.
 */
#include "xldl/tls_channel.h"

#include <wincrypt.h>

#include <cstring>

namespace xldl {
namespace {

// ISC_REQ_ALLOCATE_MEMORY makes Schannel allocate the output tokens, which is why they are
// released with FreeContextBuffer.
const DWORD kContextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                            ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM | ISC_REQ_EXTENDED_ERROR;

// Copies each byte to one wide character, which matches only for ASCII host names.
std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The token is freed and zeroed even when the send fails, so the caller never frees it twice. An
// empty token sends nothing and counts as Ok.
NetResult SendToken(RawIo& io, SecBuffer& token) {
  NetResult r = NetResult::Ok;
  if (token.cbBuffer && token.pvBuffer) r = io.RawSend(static_cast<const char*>(token.pvBuffer), token.cbBuffer);
  if (token.pvBuffer) FreeContextBuffer(token.pvBuffer);
  token.pvBuffer = nullptr;
  token.cbBuffer = 0;
  return r;
}

}  // namespace

TlsChannel::~TlsChannel() {
  if (haveCtx_) DeleteSecurityContext(&ctx_);
  if (haveCred_) FreeCredentialsHandle(&cred_);
}

NetResult TlsChannel::ReadMore(RawIo& io) {
  char buf[16384 + 512];
  size_t got = 0;
  NetResult r = io.RawRecv(buf, sizeof buf, got);
  if (r == NetResult::Ok) in_.append(buf, got);
  return r;
}

NetResult TlsChannel::Handshake(RawIo& io, const std::string& host) {
  SCHANNEL_CRED sc = {};
  sc.dwVersion = SCHANNEL_CRED_VERSION;
  // Manual validation turns off Schannel's own certificate check, and CertificateTrusted performs
  // it after the handshake.
  sc.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
  TimeStamp expiry;
  if (AcquireCredentialsHandleW(nullptr, const_cast<wchar_t*>(UNISP_NAME_W), SECPKG_CRED_OUTBOUND, nullptr, &sc,
                                nullptr, nullptr, &cred_, &expiry) != SEC_E_OK)
    return NetResult::Failed;
  haveCred_ = true;
  std::wstring whost = Widen(host);
  bool first = true;
  for (;;) {
    SecBuffer inBufs[2] = {{static_cast<unsigned long>(in_.size()), SECBUFFER_TOKEN, in_.data()},
                           {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc inDesc = {SECBUFFER_VERSION, 2, inBufs};
    SecBuffer outBuf = {0, SECBUFFER_TOKEN, nullptr};
    SecBufferDesc outDesc = {SECBUFFER_VERSION, 1, &outBuf};
    unsigned long attrs = 0;
    // The first call has no input and creates ctx_. Later calls feed in_ to the existing context.
    SECURITY_STATUS s = InitializeSecurityContextW(&cred_, first ? nullptr : &ctx_, whost.data(), kContextFlags, 0, 0,
                                                   first ? nullptr : &inDesc, 0, first ? &ctx_ : nullptr, &outDesc,
                                                   &attrs, &expiry);
    if (first) haveCtx_ = (s == SEC_I_CONTINUE_NEEDED || s == SEC_E_OK);
    first = false;
    // A token is split across reads, so read more and retry the same step with the longer in_. An
    // end of the connection here fails the handshake.
    if (s == SEC_E_INCOMPLETE_MESSAGE) {
      NetResult r = ReadMore(io);
      if (r != NetResult::Ok) return r == NetResult::Closed ? NetResult::Failed : r;
      continue;
    }
    if (s != SEC_E_OK && s != SEC_I_CONTINUE_NEEDED) {
      if (outBuf.pvBuffer) FreeContextBuffer(outBuf.pvBuffer);
      return NetResult::Failed;
    }
    NetResult r = SendToken(io, outBuf);
    if (r != NetResult::Ok) return r;
    // Keep what the step did not consume.
    if (inBufs[1].BufferType == SECBUFFER_EXTRA && inBufs[1].cbBuffer > 0)
      in_.erase(0, in_.size() - inBufs[1].cbBuffer);
    else
      in_.clear();
    // Breaking here leaves any bytes beyond the final handshake message in in_, and Recv decrypts
    // them first. For example, with 30 extra bytes out of 100 read, the first 70 are erased.
    if (s == SEC_E_OK) break;
    if (in_.empty()) {
      r = ReadMore(io);
      if (r != NetResult::Ok) return r == NetResult::Closed ? NetResult::Failed : r;
    }
  }
  if (!CertificateTrusted(whost)) return NetResult::CertRejected;
  if (QueryContextAttributesW(&ctx_, SECPKG_ATTR_STREAM_SIZES, &sizes_) != SEC_E_OK) return NetResult::Failed;
  return NetResult::Ok;
}

bool TlsChannel::CertificateTrusted(const std::wstring& host) {
  PCCERT_CONTEXT cert = nullptr;
  if (QueryContextAttributesW(&ctx_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &cert) != SEC_E_OK || !cert) return false;
  LPSTR usage = const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH);
  CERT_CHAIN_PARA para = {sizeof para};
  para.RequestedUsage.dwType = USAGE_MATCH_TYPE_OR;
  para.RequestedUsage.Usage.cUsageIdentifier = 1;
  para.RequestedUsage.Usage.rgpszUsageIdentifier = &usage;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  bool ok = false;
  // The server's own store is passed so that the intermediates it sent can complete the chain.
  if (CertGetCertificateChain(nullptr, cert, nullptr, cert->hCertStore, &para, 0, nullptr, &chain)) {
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl = {};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = const_cast<wchar_t*>(host.c_str());
    CERT_CHAIN_POLICY_PARA policy = {sizeof policy};
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status = {sizeof status};
    // The chain's own status too: Wine's policy check passed a chain whose issuer is unknown.
    ok = chain->TrustStatus.dwErrorStatus == CERT_TRUST_NO_ERROR &&
         CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status) && status.dwError == 0;
    CertFreeCertificateChain(chain);
  }
  CertFreeCertificateContext(cert);
  return ok;
}

// Splits data into records of at most cbMaximumMessage bytes. For example, 40,000 bytes with a
// 16,384 maximum go out as 16,384, 16,384 and 7,232. An n of 0 sends nothing.
NetResult TlsChannel::Send(RawIo& io, const char* data, size_t n) {
  std::string record;
  while (n > 0) {
    size_t chunk = std::min<size_t>(n, sizes_.cbMaximumMessage);
    record.assign(sizes_.cbHeader + chunk + sizes_.cbTrailer, '\0');
    std::memcpy(&record[sizes_.cbHeader], data, chunk);
    SecBuffer bufs[4] = {{sizes_.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
                         {static_cast<unsigned long>(chunk), SECBUFFER_DATA, record.data() + sizes_.cbHeader},
                         {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + sizes_.cbHeader + chunk},
                         {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc desc = {SECBUFFER_VERSION, 4, bufs};
    if (EncryptMessage(&ctx_, 0, &desc, 0) != SEC_E_OK) return NetResult::Failed;
    // The length sent is the sum of the three buffer sizes as EncryptMessage left them.
    NetResult r = io.RawSend(record.data(), bufs[0].cbBuffer + bufs[1].cbBuffer + bufs[2].cbBuffer);
    if (r != NetResult::Ok) return r;
    data += chunk;
    n -= chunk;
  }
  return NetResult::Ok;
}

NetResult TlsChannel::Recv(RawIo& io, char* buf, size_t cap, size_t& got) {
  got = 0;
  // Bytes already decrypted are served without touching the connection. Otherwise the loop
  // decrypts records until one yields data, and a record without data loops again.
  while (plainPos_ >= plain_.size()) {
    plain_.clear();
    plainPos_ = 0;
    if (in_.empty()) {
      NetResult r = ReadMore(io);
      // The end of the connection counts as orderly only right after an empty record; otherwise it
      // is reported as Reset.
      if (r == NetResult::Closed && !emptyRecord_) return NetResult::Reset;
      if (r != NetResult::Ok) return r;
    }
    SecBuffer bufs[4] = {{static_cast<unsigned long>(in_.size()), SECBUFFER_DATA, in_.data()},
                         {0, SECBUFFER_EMPTY, nullptr},
                         {0, SECBUFFER_EMPTY, nullptr},
                         {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc desc = {SECBUFFER_VERSION, 4, bufs};
    // DecryptMessage works in place, so the data and extra buffers point into in_. Both are copied
    // out before in_ is replaced.
    SECURITY_STATUS s = DecryptMessage(&ctx_, &desc, 0, nullptr);
    if (s == SEC_E_INCOMPLETE_MESSAGE) {
      NetResult r = ReadMore(io);
      if (r != NetResult::Ok) return r == NetResult::Closed ? NetResult::Reset : r;  // cut inside a record
      continue;
    }
    if (s == SEC_I_CONTEXT_EXPIRED) return NetResult::Closed;  // the peer's close notice
    if (s != SEC_E_OK) return NetResult::Failed;
    std::string extra;
    for (SecBuffer& b : bufs) {
      if (b.BufferType == SECBUFFER_DATA && b.cbBuffer) plain_.append(static_cast<char*>(b.pvBuffer), b.cbBuffer);
      if (b.BufferType == SECBUFFER_EXTRA && b.cbBuffer)
        extra.assign(static_cast<char*>(b.pvBuffer), b.cbBuffer);
    }
    in_.swap(extra);
    emptyRecord_ = plain_.empty();
  }
  // got is at most cap. With a cap of 0 the call returns Ok with nothing copied.
  got = std::min(cap, plain_.size() - plainPos_);
  std::memcpy(buf, plain_.data() + plainPos_, got);
  plainPos_ += got;
  return NetResult::Ok;
}

}  // namespace xldl
