/*
 * Provides the TCP connection a download uses. Its calls block, but underneath sit non-blocking
 * sockets with WinSock event objects, so every wait can also end on the stop event or after the
 * idle limit. Open resolves the host, tries each address in turn, and for TLS hands this
 * connection to a TlsChannel for the handshake, sends and receives. Reads pass through a pending
 * buffer that ReadHead and ReadLine fill and Recv drains first, so bytes read past a header reach
 * the body reader. IsOpenTo lets a caller reuse an open connection to the same host, port and
 * scheme.
 */
#include "xldl/net_connection.h"

#include <ws2tcpip.h>

#include "xldl/tls_channel.h"

namespace xldl {

namespace {

// Tests can replace this with SetResolverForTesting, and null restores getaddrinfo.
Resolver g_resolver = getaddrinfo;

// One name lookup, shared by the connection that asked and the thread that runs it; whichever
// lets go last frees it, so a connection that stopped waiting leaves at once.
struct Lookup {
  // Starts at two references: one for Resolve, one for the lookup thread.
  LONG refs = 2;
  HANDLE done = nullptr;
  Resolver resolver = nullptr;
  std::string host, service;
  addrinfo* list = nullptr;
  int rc = EAI_FAIL;

  void Release() {
    // Only the last release frees the result list, the event and the object.
    if (InterlockedDecrement(&refs) != 0) return;
    if (list) freeaddrinfo(list);
    if (done) CloseHandle(done);
    delete this;
  }
  static DWORD WINAPI Run(LPVOID param) {
    Lookup* l = static_cast<Lookup*>(param);
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    // Writes rc and list into the shared object before signalling done, so Resolve reads them only
    // after the event.
    l->rc = l->resolver(l->host.c_str(), l->service.c_str(), &hints, &l->list);
    SetEvent(l->done);
    l->Release();
    return 0;
  }
};

}  // namespace

void SetResolverForTesting(Resolver resolver) { g_resolver = resolver ? resolver : getaddrinfo; }

bool StartNetworking() {
  // The static runs WSAStartup once, with thread-safe initialisation. A failure is remembered and
  // never retried.
  static bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

NetConnection::NetConnection(HANDLE stop, DWORD idleMs) : stop_(stop), idleMs_(idleMs) {}

NetConnection::~NetConnection() { Close(); }

void NetConnection::Close() {
  channel_.reset();
  if (sock_ != INVALID_SOCKET) closesocket(sock_);
  sock_ = INVALID_SOCKET;
  if (event_ != WSA_INVALID_EVENT) WSACloseEvent(event_);
  event_ = WSA_INVALID_EVENT;
  pending_.clear();
  pendingPos_ = 0;
  // Clearing host_ makes IsOpenTo false until the next successful Open.
  host_.clear();
}

bool NetConnection::IsOpenTo(const std::string& host, std::uint16_t port, bool tls) const {
  return sock_ != INVALID_SOCKET && host == host_ && port == port_ && tls == tls_;
}

// Waits for one of the socket's network events, the stop event or the idle limit.
NetResult NetConnection::WaitFor(long events) {
  HANDLE handles[2] = {stop_, event_};
  for (;;) {
    // When both objects are signalled, the lower index wins, so stop takes precedence. Events
    // other than the ones asked for restart the wait with a fresh idle limit. FD_CLOSE always
    // returns Ok, so the caller's own send or recv reports the close.
    DWORD r = WaitForMultipleObjects(2, handles, FALSE, idleMs_);
    if (r == WAIT_OBJECT_0) return NetResult::Stopped;
    if (r == WAIT_TIMEOUT) return NetResult::TimedOut;
    if (r != WAIT_OBJECT_0 + 1) return NetResult::Failed;
    WSANETWORKEVENTS ne;
    if (WSAEnumNetworkEvents(sock_, event_, &ne) != 0) return NetResult::Failed;
    if (ne.lNetworkEvents & (events | FD_CLOSE)) return NetResult::Ok;
  }
}

NetResult NetConnection::Resolve(const std::string& host, std::uint16_t port, addrinfo** list) {
  *list = nullptr;
  // An address written as numbers needs no name service: no thread for it (under Wine each
  // thread costs about a megabyte of working set).
  addrinfo numeric = {};
  numeric.ai_flags = AI_NUMERICHOST;
  numeric.ai_family = AF_UNSPEC;
  numeric.ai_socktype = SOCK_STREAM;
  numeric.ai_protocol = IPPROTO_TCP;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &numeric, list) == 0 && *list) return NetResult::Ok;
  *list = nullptr;
  Lookup* l = new Lookup;
  l->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  l->resolver = g_resolver;
  l->host = host;
  l->service = std::to_string(port);
  DWORD id = 0;
  // Reserves 256 KB of stack for the lookup thread instead of the default.
  HANDLE thread = l->done ? CreateThread(nullptr, 256 * 1024, Lookup::Run, l, STACK_SIZE_PARAM_IS_A_RESERVATION, &id)
                          : nullptr;
  if (!thread) {
    // The thread never started, so only this side holds the object.
    l->refs = 1;
    l->Release();
    return NetResult::Failed;
  }
  CloseHandle(thread);
  HANDLE handles[2] = {stop_, l->done};
  // On stop or timeout Resolve returns at once. The thread keeps its reference and frees
  // everything when its lookup ends.
  DWORD r = WaitForMultipleObjects(2, handles, FALSE, idleMs_);
  NetResult result = NetResult::NoAddress;
  if (r == WAIT_OBJECT_0) {
    result = NetResult::Stopped;
  } else if (r == WAIT_TIMEOUT) {
    result = NetResult::TimedOut;
  } else if (r == WAIT_OBJECT_0 + 1 && l->rc == 0 && l->list) {
    *list = l->list;  // ours now; the thread has let go of it
    l->list = nullptr;
    result = NetResult::Ok;
  }
  l->Release();
  return result;
}

NetResult NetConnection::Open(const std::string& host, std::uint16_t port, bool tls) {
  Close();
  if (!StartNetworking()) return NetResult::Failed;
  addrinfo* list = nullptr;
  NetResult looked = Resolve(host, port, &list);
  if (looked != NetResult::Ok) return looked;
  // Starts as Refused. Once one address times out, the result stays TimedOut even if later
  // addresses are refused, because only a timeout, a stop or a success overwrites it.
  NetResult result = NetResult::Refused;
  for (addrinfo* a = list; a; a = a->ai_next) {
    sock_ = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (sock_ == INVALID_SOCKET) continue;
    event_ = WSACreateEvent();
    // WSAEventSelect also makes the socket non-blocking, so connect normally returns
    // WSAEWOULDBLOCK.
    WSAEventSelect(sock_, event_, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE);  // also non-blocking
    bool connected = connect(sock_, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0;
    if (!connected && WSAGetLastError() == WSAEWOULDBLOCK) {
      HANDLE handles[2] = {stop_, event_};
      DWORD r = WaitForMultipleObjects(2, handles, FALSE, idleMs_);
      WSANETWORKEVENTS ne = {};
      // A stop ends the whole attempt, not just this address.
      if (r == WAIT_OBJECT_0) { result = NetResult::Stopped; Close(); break; }
      if (r == WAIT_OBJECT_0 + 1 && WSAEnumNetworkEvents(sock_, event_, &ne) == 0 &&
          (ne.lNetworkEvents & FD_CONNECT) && ne.iErrorCode[FD_CONNECT_BIT] == 0)
        connected = true;
      else if (r == WAIT_TIMEOUT)
        result = NetResult::TimedOut;
    }
    if (connected) {
      result = NetResult::Ok;
      break;
    }
    // Frees this address's socket and event before the next address is tried.
    Close();
  }
  freeaddrinfo(list);
  if (result != NetResult::Ok) return result;
  // The target is recorded only after a connect succeeds, so a failed Open leaves IsOpenTo false.
  host_ = host;
  port_ = port;
  tls_ = tls;
  if (tls) {
    channel_ = std::make_unique<TlsChannel>();
    NetResult r = channel_->Handshake(*this, host);
    if (r != NetResult::Ok) {
      Close();
      return r;
    }
  }
  return NetResult::Ok;
}

NetResult NetConnection::RawSend(const char* data, size_t n) {
  while (n > 0) {
    // Sends at most 1 MiB per call, so the count fits in an int.
    int chunk = static_cast<int>(n > (1 << 20) ? (1 << 20) : n);
    int sent = send(sock_, data, chunk, 0);
    if (sent > 0) {
      data += sent;
      n -= static_cast<size_t>(sent);
      continue;
    }
    if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
      NetResult r = WaitFor(FD_WRITE);
      if (r != NetResult::Ok) return r;
      continue;
    }
    // A send of 0 bytes or any other error counts as Closed.
    return NetResult::Closed;
  }
  return NetResult::Ok;
}

NetResult NetConnection::RawRecv(char* buf, size_t cap, size_t& got) {
  got = 0;
  int want = static_cast<int>(cap > (1 << 20) ? (1 << 20) : cap);
  for (;;) {
    int n = recv(sock_, buf, want, 0);
    if (n > 0) {
      got = static_cast<size_t>(n);
      return NetResult::Ok;
    }
    if (n == 0) return EndOfStream();
    int err = WSAGetLastError();
    // A reset or abort reports Reset. Every other error reports Failed.
    if (err != WSAEWOULDBLOCK) return err == WSAECONNRESET || err == WSAECONNABORTED ? NetResult::Reset : NetResult::Failed;
    NetResult r = WaitFor(FD_READ);
    if (r != NetResult::Ok) return r;
  }
}

// recv gave 0. Wine also gives 0 after a peer's reset on a socket it watches for events; a
// zero-byte send still fails then, and succeeds after an orderly close.
NetResult NetConnection::EndOfStream() {
  if (send(sock_, "", 0, 0) == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK) return NetResult::Reset;
  return NetResult::Closed;
}

NetResult NetConnection::SendAll(const std::string& data) {
  if (sock_ == INVALID_SOCKET) return NetResult::Failed;
  return channel_ ? channel_->Send(*this, data.data(), data.size()) : RawSend(data.data(), data.size());
}

NetResult NetConnection::Recv(char* buf, size_t cap, size_t& got) {
  got = 0;
  if (sock_ == INVALID_SOCKET) return NetResult::Failed;
  // Buffered bytes are returned first, even when fewer than cap, without touching the socket.
  if (pendingPos_ < pending_.size()) {
    got = std::min(cap, pending_.size() - pendingPos_);
    memcpy(buf, pending_.data() + pendingPos_, got);
    pendingPos_ += got;
    return NetResult::Ok;
  }
  return channel_ ? channel_->Recv(*this, buf, cap, got) : RawRecv(buf, cap, got);
}

// Appends more received bytes to the pending buffer.
NetResult NetConnection::FillPending() {
  // Drops the bytes already consumed before appending, so pending_ holds only unread data.
  if (pendingPos_ > 0) {
    pending_.erase(0, pendingPos_);
    pendingPos_ = 0;
  }
  char buf[16384];
  size_t got = 0;
  NetResult r = channel_ ? channel_->Recv(*this, buf, sizeof buf, got) : RawRecv(buf, sizeof buf, got);
  if (r == NetResult::Ok) pending_.append(buf, got);
  return r;
}

NetResult NetConnection::ReadHead(std::string& head) {
  head.clear();
  for (;;) {
    // The head excludes the blank line. pendingPos_ moves past it, so body bytes already received
    // stay pending for Recv.
    size_t end = pending_.find("\r\n\r\n", pendingPos_);
    if (end != std::string::npos) {
      head = pending_.substr(pendingPos_, end - pendingPos_);
      pendingPos_ = end + 4;
      return NetResult::Ok;
    }
    // More than 64 KB without a blank line fails rather than growing without limit.
    if (pending_.size() - pendingPos_ > 65536) return NetResult::Failed;
    NetResult r = FillPending();
    if (r != NetResult::Ok) return r;
  }
}

NetResult NetConnection::ReadLine(std::string& line) {
  line.clear();
  for (;;) {
    size_t end = pending_.find("\r\n", pendingPos_);
    if (end != std::string::npos) {
      line = pending_.substr(pendingPos_, end - pendingPos_);
      pendingPos_ = end + 2;
      return NetResult::Ok;
    }
    // A line longer than 4096 bytes fails the same way.
    if (pending_.size() - pendingPos_ > 4096) return NetResult::Failed;
    NetResult r = FillPending();
    if (r != NetResult::Ok) return r;
  }
}

}  // namespace xldl
