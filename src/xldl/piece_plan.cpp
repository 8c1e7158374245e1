/*
 * Tracks a download's coverage as sorted, non-overlapping done spans plus a map from connection id
 * to its piece (begin, pos written up to, end). Acquire hands out the first uncovered gap, or else
 * splits the largest piece in flight. Advance moves a piece's pos as bytes land, and Release folds
 * begin..pos into the done spans, so a piece's unwritten tail becomes open again. SaveProgress and
 * LoadProgress turn the total, a validator and the done spans into CR LF lines and back.
 */
#include "xldl/piece_plan.h"

#include <algorithm>
#include <cstdlib>

namespace xldl {

void PiecePlan::Reset(std::int64_t total) {
  total_ = total;
  done_.clear();
  active_.clear();
}

// Ends that are unknown or past the new total are clipped to it, but never below pos: pos 5000
// with total 4000 gives end 5000 and Room 0.
void PiecePlan::SetTotal(std::int64_t total) {
  total_ = total;
  for (auto& [id, p] : active_)
    if (p.end == kUnknown || p.end > total) p.end = std::max(p.pos, total);
}

// Spans are checked before anything changes, so on false the plan keeps its old state; touching
// spans (begin equal to the previous end) are accepted.
bool PiecePlan::LoadDone(std::int64_t total, const std::vector<Span>& done) {
  std::int64_t last = 0;
  for (const Span& s : done)
    if (s.begin < last || s.end <= s.begin || s.end > total) return false;
    else last = s.end;
  Reset(total);
  for (const Span& s : done) AddDone(s.begin, s.end);
  return true;
}

// Spans ending before the new one are copied, the first span starting after it gets the new one
// placed in front, and overlapping or touching spans are absorbed: {[0,10),[20,30)} plus [10,20)
// becomes {[0,30)}.
void PiecePlan::AddDone(std::int64_t begin, std::int64_t end) {
  if (end <= begin) return;
  std::vector<Span> out;
  Span n = {begin, end};
  bool placed = false;
  for (const Span& s : done_) {
    if (s.end < n.begin) {
      out.push_back(s);
    } else if (n.end < s.begin) {
      if (!placed) out.push_back(n), placed = true;
      out.push_back(s);
    } else {
      n.begin = std::min(n.begin, s.begin);
      n.end = std::max(n.end, s.end);
    }
  }
  if (!placed) out.push_back(n);
  done_.swap(out);
}

// Covered: done spans and the whole of every piece in flight.
static bool FirstGap(std::int64_t total, std::vector<Span> covered, Span& gap) {
  // `at` grows while the next span starts at or before it, so it ends as the end of the covered
  // prefix from 0; covered [0,10),[5,15),[30,40) with total 50 gives gap [15,30). With total
  // kUnknown and nothing past `at`, the gap's end is kUnknown.
  std::sort(covered.begin(), covered.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  std::int64_t at = 0;
  for (const Span& s : covered) {
    if (s.begin > at) break;
    at = std::max(at, s.end);
  }
  if (total != PiecePlan::kUnknown && at >= total) return false;
  std::int64_t end = total;
  for (const Span& s : covered)
    if (s.begin > at) { end = s.begin; break; }
  gap = {at, end};
  return true;
}

bool PiecePlan::Acquire(int id, Piece& out) {
  // Dropping the old piece does not count its written bytes as done; a caller releases it first if
  // those bytes should count.
  active_.erase(id);
  std::vector<Span> covered = done_;
  bool unboundedInFlight = false;
  for (auto& [k, p] : active_) {
    if (p.end == kUnknown) unboundedInFlight = true;
    else covered.push_back({p.begin, p.end});
  }
  if (unboundedInFlight) return false;  // one connection is still learning the size
  Span gap;
  if (FirstGap(total_, covered, gap)) {
    out = {gap.begin, gap.begin, gap.end};
    active_[id] = out;
    return true;
  }
  Piece* largest = nullptr;
  for (auto& [k, p] : active_)
    if (!largest || p.end - p.pos > largest->end - largest->pos) largest = &p;
  // A split needs at least 2 * kMinPiece unwritten: pos 0 and end 3 MiB give mid 1.5 MiB, and the
  // old piece keeps [0, 1.5 MiB).
  if (!largest || largest->end - largest->pos < 2 * kMinPiece) return false;
  std::int64_t mid = largest->pos + (largest->end - largest->pos) / 2;
  out = {mid, mid, largest->end};
  largest->end = mid;
  active_[id] = out;
  return true;
}

// Pieces are checked in id order: an unbounded one reached first gives false, a splittable one
// gives true; otherwise the answer is whether a gap remains.
bool PiecePlan::HasWork() const {
  std::vector<Span> covered = done_;
  for (auto& [k, p] : active_) {
    if (p.end == kUnknown) return false;
    if (p.end - p.pos >= 2 * kMinPiece) return true;
    covered.push_back({p.begin, p.end});
  }
  Span gap;
  return FirstGap(total_, covered, gap);
}

const PiecePlan::Piece* PiecePlan::Find(int id) const {
  auto it = active_.find(id);
  return it == active_.end() ? nullptr : &it->second;
}

std::int64_t PiecePlan::Room(int id) const {
  const Piece* p = Find(id);
  if (!p) return 0;
  // Zero for an id without a piece; an unbounded piece has no limit.
  return p->end == kUnknown ? INT64_MAX : p->end - p->pos;
}

void PiecePlan::Advance(int id, std::int64_t n) {
  auto it = active_.find(id);
  if (it != active_.end()) it->second.pos += n;
}

void PiecePlan::Release(int id) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  AddDone(it->second.begin, it->second.pos);
  active_.erase(it);
}

void PiecePlan::RestartSingle(int id, std::int64_t total) {
  Reset(total);
  // With total kUnknown the single piece is unbounded.
  active_[id] = {0, 0, total};
}

std::int64_t PiecePlan::Downloaded() const {
  std::int64_t n = 0;
  for (const Span& s : done_) n += s.end - s.begin;
  for (auto& [k, p] : active_) n += p.pos - p.begin;
  return n;
}

// An empty file is complete with nothing done; otherwise one span must reach from 0 to the total.
bool PiecePlan::Complete() const {
  if (total_ == kUnknown) return false;
  if (total_ == 0) return true;
  return done_.size() == 1 && done_[0].begin == 0 && done_[0].end >= total_;
}

std::vector<Span> PiecePlan::Snapshot() const {
  // Merging into a copy leaves the live done spans and pieces as they are.
  PiecePlan copy = *this;
  for (auto& [k, p] : active_) copy.AddDone(p.begin, p.pos);
  return copy.done_;
}

// Total 100, validator x and span [0,50) give the lines "TolvrikPart 1", "size 100", "validator
// x", "done 0 50", "end", each ending in CR LF.
std::string SaveProgress(std::int64_t total, const std::string& validator, const std::vector<Span>& done) {
  std::string t = "TolvrikPart 1\r\nsize " + std::to_string(total) + "\r\nvalidator " + validator + "\r\n";
  for (const Span& s : done) t += "done " + std::to_string(s.begin) + " " + std::to_string(s.end) + "\r\n";
  return t + "end\r\n";
}

// Every line must end in CR LF, the header comes first and nothing may follow "end"; a missing or
// negative size, an unknown line or a malformed number gives false. Span order and bounds are left
// to LoadDone.
bool LoadProgress(const std::string& text, std::int64_t& total, std::string& validator, std::vector<Span>& done) {
  done.clear();
  total = -1;
  validator.clear();
  bool header = false, end = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find("\r\n", pos);
    if (nl == std::string::npos) return false;
    std::string line = text.substr(pos, nl - pos);
    pos = nl + 2;
    if (end) return false;
    if (!header) {
      if (line != "TolvrikPart 1") return false;
      header = true;
    } else if (line.compare(0, 5, "size ") == 0) {
      char* stop = nullptr;
      total = std::strtoll(line.c_str() + 5, &stop, 10);
      if (*stop || total < 0) return false;
    } else if (line.compare(0, 10, "validator ") == 0) {
      validator = line.substr(10);
    } else if (line.compare(0, 5, "done ") == 0) {
      char* stop = nullptr;
      long long a = std::strtoll(line.c_str() + 5, &stop, 10);
      if (*stop != ' ') return false;
      long long b = std::strtoll(stop + 1, &stop, 10);
      if (*stop) return false;
      done.push_back({a, b});
    } else if (line == "end") {
      end = true;
    } else {
      return false;
    }
  }
  return header && end && total >= 0;
}

}  // namespace xldl
