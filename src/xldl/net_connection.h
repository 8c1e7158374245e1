// One TCP connection (optionally TLS) whose every wait also ends when the task's stop event
// is set, so a stop takes effect at once and nothing polls.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <ws2tcpip.h>

#include <cstdint>
#include <memory>
#include <string>

namespace xldl {

// Closed is only the peer's orderly end (and, over TLS, after its close notice); a reset, an
// abort or a TLS stream cut short is Reset, a failed connection like any other.
enum class NetResult { Ok, Stopped, TimedOut, Closed, Reset, NoAddress, Refused, CertRejected, Failed };

// Raw byte transport under a TLS channel.
class RawIo {
 public:
  virtual ~RawIo() = default;
  virtual NetResult RawSend(const char* data, size_t n) = 0;
  // At least one byte, Closed at the orderly end, Reset when the connection broke.
  virtual NetResult RawRecv(char* buf, size_t cap, size_t& got) = 0;
};

class TlsChannel;

class NetConnection : private RawIo {
 public:
  // `stop` is a manual-reset event; `idleMs` bounds every wait for the peer.
  NetConnection(HANDLE stop, DWORD idleMs);
  ~NetConnection() override;
  NetConnection(const NetConnection&) = delete;
  NetConnection& operator=(const NetConnection&) = delete;

  NetResult Open(const std::string& host, std::uint16_t port, bool tls);
  bool IsOpenTo(const std::string& host, std::uint16_t port, bool tls) const;
  void Close();

  NetResult SendAll(const std::string& data);
  // Bytes already buffered or newly received (at least one), or Closed at the end.
  NetResult Recv(char* buf, size_t cap, size_t& got);
  // Reads up to and including the blank line that ends a response head (at most 64 KiB).
  NetResult ReadHead(std::string& head);
  // Reads one line without its CR LF (for chunk sizes).
  NetResult ReadLine(std::string& line);

 private:
  NetResult RawSend(const char* data, size_t n) override;
  NetResult RawRecv(char* buf, size_t cap, size_t& got) override;
  NetResult WaitFor(long events);
  NetResult Resolve(const std::string& host, std::uint16_t port, ::addrinfo** list);
  NetResult EndOfStream();
  NetResult FillPending();

  HANDLE stop_;
  DWORD idleMs_;
  SOCKET sock_ = INVALID_SOCKET;
  WSAEVENT event_ = WSA_INVALID_EVENT;
  std::string host_;
  std::uint16_t port_ = 0;
  bool tls_ = false;
  std::unique_ptr<TlsChannel> channel_;
  std::string pending_;  // received but not yet handed out
  size_t pendingPos_ = 0;
};

// Winsock is started once per process.
bool StartNetworking();

// The name lookup (getaddrinfo unless a test replaces it). It runs on a thread of its own,
// since nothing can interrupt it, so that a stop never waits for it.
using Resolver = int(WSAAPI*)(const char* host, const char* service, const ::addrinfo* hints, ::addrinfo** result);
void SetResolverForTesting(Resolver resolver);

}  // namespace xldl
