// Which bytes of a download are done, which are being fetched by which connection, and which
// are still open. Not locked itself: the task calls it under its own lock.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace xldl {

struct Span {
  std::int64_t begin, end;  // [begin, end)
};

class PiecePlan {
 public:
  static constexpr std::int64_t kUnknown = -1;
  // A piece is split only when both halves get at least this much; also larger than any
  // single read, so a split never lands inside a read in flight.
  static constexpr std::int64_t kMinPiece = 1 << 20;

  struct Piece {
    std::int64_t begin = 0, pos = 0, end = kUnknown;  // end kUnknown: up to the end of the file
  };

  void Reset(std::int64_t total);  // nothing done; total may be kUnknown
  std::int64_t Total() const { return total_; }
  void SetTotal(std::int64_t total);
  const std::vector<Span>& Done() const { return done_; }
  // Loads done spans (sorted, within the total); false when they are not consistent.
  bool LoadDone(std::int64_t total, const std::vector<Span>& done);

  // Gives connection `id` the first open span, else half of the largest piece in flight.
  bool Acquire(int id, Piece& out);
  // True when some connection could get work from Acquire.
  bool HasWork() const;
  const Piece* Find(int id) const;
  // Bytes connection `id` may still write before its piece ends (its end may have moved).
  std::int64_t Room(int id) const;
  void Advance(int id, std::int64_t n);
  // Ends connection `id`'s piece: what it wrote counts as done, the rest is open again.
  void Release(int id);
  // The whole file from 0 on one connection (the server ignored our range).
  void RestartSingle(int id, std::int64_t total);

  std::int64_t Downloaded() const;
  bool Complete() const;
  // The done spans plus what each connection has written of its piece.
  std::vector<Span> Snapshot() const;

 private:
  void AddDone(std::int64_t begin, std::int64_t end);
  std::int64_t total_ = kUnknown;
  std::vector<Span> done_;
  std::map<int, Piece> active_;
};

// Text form kept beside the temporary file, so that a later run resumes.
std::string SaveProgress(std::int64_t total, const std::string& validator, const std::vector<Span>& done);
bool LoadProgress(const std::string& text, std::int64_t& total, std::string& validator, std::vector<Span>& done);

}  // namespace xldl
