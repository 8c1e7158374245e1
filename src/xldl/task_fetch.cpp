// A task's connection threads: each takes a piece of the file, asks the server for that byte
// range, and writes what arrives at its place in the temporary file.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "xldl/engine.h"
#include "xldl/file_names.h"
#include "xldl/http_head.h"
#include "xldl/net_connection.h"
#include "xldl/task.h"
#include "xldl/time_bounds.h"
#include "xldl/url.h"

namespace xldl {

namespace {
const size_t kBufferSize = 256 * 1024;
const int kMaxRedirects = 10;
}  // namespace

struct Task::Body {
  std::int64_t remaining = -1;  // -1: up to the connection's end (or the last chunk)
  bool chunked = false;
  bool closeAfter = false;
  std::int64_t offset = 0;      // file offset of the next byte
};

bool Task::WriteAt(std::int64_t offset, const char* data, size_t n) {
  while (n > 0) {
    OVERLAPPED ov = {};
    ov.Offset = static_cast<DWORD>(offset);
    ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD written = 0;
    if (!WriteFile(file_, data, static_cast<DWORD>(n), &written, &ov) || written == 0) return false;
    data += written;
    n -= written;
    offset += written;
  }
  return true;
}

void Task::RunConnection(int id) {
  auto buffer = std::make_unique<char[]>(kBufferSize);
  DWORD idleMs = StretchedMs(static_cast<DWORD>(std::min(setup_.stallSeconds, 30)) * 1000);
  NetConnection conn(stop_, idleMs);
  DWORD backoff = 250;
  for (;;) {
    if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) break;
    {
      std::lock_guard<std::mutex> lock(mu_);
      PiecePlan::Piece piece;
      if (!plan_.Acquire(id, piece)) break;
    }
    std::int64_t before;
    {
      std::lock_guard<std::mutex> lock(mu_);
      before = highWater_;
    }
    bool retryNow = false;
    Outcome o = FetchPiece(conn, id, buffer.get(), kBufferSize, retryNow);
    bool progressed = retryNow;
    {
      std::lock_guard<std::mutex> lock(mu_);
      plan_.Release(id);
      progressed = progressed || highWater_ > before;
    }
    if (o == Outcome::Done) continue;
    if (o != Outcome::Retry) break;
    conn.Close();
    if (progressed) {
      backoff = 250;
      continue;
    }
    if (WaitForSingleObject(stop_, backoff) != WAIT_TIMEOUT) break;
    backoff = std::min<DWORD>(backoff * 2, 4000);
  }
  {
    std::lock_guard<std::mutex> lock(mu_);
    plan_.Release(id);
    --running_;
  }
  SetEvent(wake_);
}

Task::Outcome Task::FetchPiece(NetConnection& conn, int id, char* buffer, size_t bufferSize, bool& retryNow) {
  RequestExtras extras = {ToUtf8(setup_.referrer), ToUtf8(setup_.cookies)};
  int redirects = 0;
  for (int round = 0; round < kMaxRedirects + 4; ++round) {
    Url url;
    std::int64_t from, to;
    {
      std::lock_guard<std::mutex> lock(mu_);
      url = *effectiveUrl_;
      const PiecePlan::Piece* p = plan_.Find(id);
      if (!p) return Outcome::Done;
      from = p->pos;
      to = p->end == PiecePlan::kUnknown ? -1 : p->end - 1;
      if (to >= 0 && to < from) return Outcome::Done;
    }
    bool reused = conn.IsOpenTo(url.host, url.port, url.tls);
    if (!reused) {
      NetResult r = conn.Open(url.host, url.port, url.tls);
      if (r == NetResult::Stopped) return Outcome::Stopped;
      if (r == NetResult::CertRejected) return Fail(xl::kErrBadAddress), Outcome::Failed;
      if (r != NetResult::Ok) {
        NoteTransient(r == NetResult::NoAddress ? xl::kErrNoAddress : xl::kErrTimeout);
        return Outcome::Retry;
      }
    }
    std::string headText;
    NetResult r = conn.SendAll(BuildGet(url, extras, from, to));
    if (r == NetResult::Ok) r = conn.ReadHead(headText);
    if (r != NetResult::Ok) {
      conn.Close();
      if (r == NetResult::Stopped) return Outcome::Stopped;
      if (reused) continue;  // the server had closed a kept connection; try a fresh one
      NoteTransient(xl::kErrTimeout);
      return Outcome::Retry;
    }
    ResponseHead head;
    if (!ParseResponseHead(headText, head)) {
      conn.Close();
      NoteTransient(xl::kErrTimeout);
      return Outcome::Retry;
    }
    {
      std::lock_guard<std::mutex> lock(mu_);
      httpStatus_ = head.status;
    }
    if (head.status >= 300 && head.status < 400 && !head.location.empty()) {
      conn.Close();
      Url next;
      if (++redirects > kMaxRedirects || !ResolveLocation(url, head.location, next))
        return Fail(xl::kErrBadAddress), Outcome::Failed;
      std::lock_guard<std::mutex> lock(mu_);
      *effectiveUrl_ = next;
      continue;
    }
    Body body;
    Outcome o = TakeResponse(head, id, from, body, retryNow);
    if (o != Outcome::Done) {
      conn.Close();
      return o;
    }
    o = ReadBody(conn, id, body, buffer, bufferSize);
    if (o != Outcome::Done) return o;
    // A server may send less than the range asked for: ask again for the rest.
    std::lock_guard<std::mutex> lock(mu_);
    if (plan_.Room(id) == 0) return Outcome::Done;
  }
  NoteTransient(xl::kErrTimeout);
  return Outcome::Retry;
}

// Drops what was resumed: the download begins again from its first byte.
void Task::StartOverLocked() {
  plan_.Reset(PiecePlan::kUnknown);
  resumedFrom_ = highWater_ = 0;
  lastProgressMs_ = NowMs();
}

// Decides what the answer holds and fits the plan to it; Done means "read the body".
Task::Outcome Task::TakeResponse(const ResponseHead& head, int id, std::int64_t from, Body& body,
                                 bool& retryNow) {
  int s = head.status;
  std::lock_guard<std::mutex> lock(mu_);
  if (s == 416) {
    if (head.rangeTotal == 0) {  // an empty file
      plan_.Reset(0);
      rangesKnown_ = true;
      retryNow = true;
      return Outcome::Retry;
    }
    if (!rangesKnown_ && restarts_++ == 0) {  // what we resumed from no longer fits the file
      StartOverLocked();
      retryNow = true;
      return Outcome::Retry;
    }
    return FailLocked(xl::kErrPieceCheck), Outcome::Failed;
  }
  if (s >= 400 && s < 500 && s != 408 && s != 429) return FailLocked(xl::kErrBadAddress), Outcome::Failed;
  if (s != 200 && s != 206) {
    lastFailure_ = xl::kErrTimeout;
    ++retries_;
    return Outcome::Retry;
  }
  // An HTML page in place of the file: an error page, a log-in portal, a rewritten answer.
  if (head.contentType == "text/html") return FailLocked(xl::kErrBadAddress), Outcome::Failed;
  body.chunked = head.chunked;
  body.closeAfter = head.closeAfter || (!head.chunked && head.contentLength < 0);
  if (s == 206) {
    // "bytes a-b/*": where the file ends is not known, so no answer could ever complete it.
    if (head.rangeTotal < 0) return FailLocked(xl::kErrPieceCheck), Outcome::Failed;
    std::int64_t length = head.rangeEnd - head.rangeStart + 1;
    if (head.rangeStart != from || head.rangeEnd < 0 || (head.contentLength >= 0 && head.contentLength != length))
      return FailLocked(xl::kErrPieceCheck), Outcome::Failed;
    std::int64_t total = head.rangeTotal;
    if (!rangesKnown_) {
      bool changed = (plan_.Total() != PiecePlan::kUnknown && total != plan_.Total()) ||
                     (!validator_.empty() && !head.validator.empty() && validator_ != head.validator);
      if (changed) {  // the file on the server is not the one we resumed: start again
        if (restarts_++ > 0) return FailLocked(xl::kErrPieceCheck), Outcome::Failed;
        StartOverLocked();
        retryNow = true;
        return Outcome::Retry;
      }
      rangesKnown_ = true;
      rangesOk_ = true;
      validator_ = head.validator;
      plan_.SetTotal(total);
      SetEvent(wake_);
    } else if (total != plan_.Total()) {
      return FailLocked(xl::kErrPieceCheck), Outcome::Failed;
    }
    body.remaining = length;
    body.offset = from;
  } else {
    // The whole file from its first byte: the server ignores ranges.
    if (rangesKnown_ && rangesOk_) return FailLocked(xl::kErrPieceCheck), Outcome::Failed;
    if (!rangesKnown_) StartOverLocked();  // what was resumed is dropped; later answers only repeat
    rangesKnown_ = true;
    rangesOk_ = false;
    plan_.RestartSingle(id, head.chunked ? PiecePlan::kUnknown : head.contentLength);
    validator_ = head.validator;
    body.remaining = head.chunked ? -1 : head.contentLength;
    body.offset = 0;
  }
  if (status_ == xl::kStartPending) status_ = xl::kDownloading;
  return Outcome::Done;
}

// Reads the body into the temporary file until the body or this connection's piece ends.
Task::Outcome Task::ReadBody(NetConnection& conn, int id, Body& body, char* buffer, size_t bufferSize) {
  std::int64_t chunkLeft = body.chunked ? 0 : body.remaining;  // bytes left in this chunk or body
  for (;;) {
    if (body.chunked && chunkLeft == 0) {
      std::string line;
      NetResult r = conn.ReadLine(line);
      if (r == NetResult::Ok && line.empty()) r = conn.ReadLine(line);  // the CR LF after a chunk
      if (r != NetResult::Ok)
        return r == NetResult::Stopped ? Outcome::Stopped : (NoteTransient(xl::kErrTimeout), Outcome::Retry);
      char* end = nullptr;
      unsigned long long size = std::strtoull(line.c_str(), &end, 16);
      if (end == line.c_str()) return NoteTransient(xl::kErrTimeout), Outcome::Retry;
      if (size == 0) {
        do r = conn.ReadLine(line);  // trailer lines up to the blank one
        while (r == NetResult::Ok && !line.empty());
        break;
      }
      chunkLeft = static_cast<std::int64_t>(size);
    }
    if (!body.chunked && chunkLeft == 0) break;
    std::int64_t room;
    {
      std::lock_guard<std::mutex> lock(mu_);
      room = plan_.Room(id);
    }
    if (room == 0) {  // the piece ends before the body: another connection has the rest
      conn.Close();
      return Outcome::Done;
    }
    size_t cap = engine_.Limiter().ChunkLimit(bufferSize);
    if (chunkLeft > 0) cap = static_cast<size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(cap), chunkLeft));
    cap = static_cast<size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(cap), room));
    size_t got = 0;
    NetResult r = conn.Recv(buffer, cap, got);
    // Only the peer's orderly end ends an unframed body; a reset or a cut TLS stream is a
    // broken connection, retried like any other.
    if (r == NetResult::Closed && !body.chunked && body.remaining < 0) break;
    if (r == NetResult::Stopped) return Outcome::Stopped;
    if (r != NetResult::Ok) {
      conn.Close();
      NoteTransient(xl::kErrTimeout);
      return Outcome::Retry;
    }
    if (!WriteAt(body.offset, buffer, got)) return Fail(xl::kErrWriteFile), Outcome::Failed;
    {
      std::lock_guard<std::mutex> lock(mu_);
      plan_.Advance(id, static_cast<std::int64_t>(got));
      receivedThisRun_ += static_cast<std::int64_t>(got);
      std::int64_t downloaded = plan_.Downloaded();
      if (downloaded > highWater_) {
        highWater_ = downloaded;
        lastProgressMs_ = NowMs();
      }
    }
    body.offset += static_cast<std::int64_t>(got);
    if (chunkLeft > 0) chunkLeft -= static_cast<std::int64_t>(got);
    if (!engine_.Limiter().Consume(got, stop_)) return Outcome::Stopped;
  }
  if (body.closeAfter) conn.Close();
  std::lock_guard<std::mutex> lock(mu_);
  if (plan_.Total() == PiecePlan::kUnknown) plan_.SetTotal(body.offset);  // now the size is known
  return Outcome::Done;
}

}  // namespace xldl
