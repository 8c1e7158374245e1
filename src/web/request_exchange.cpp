/*
 * Serializes the seven-slot record into the memory file and back. The layout is a slot count, then
 * each slot as a four-byte little-endian length and its bytes. Writing replaces the whole file;
 * reading fails at any length running past the end.
 */
#include "web/request_exchange.h"

#include <new>

namespace {
void PutNumber(std::string& out, size_t n) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
}

bool GetNumber(const std::string& in, size_t& pos, size_t& n) {
  if (in.size() - pos < 4) return false;
  n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<size_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
  pos += 4;
  return true;
}
}  // namespace

bool MemoryFile::WriteAtStart(const std::string& bytes) {
  try {
    bytes_ = bytes;
  } catch (const std::bad_alloc&) {
    // The old contents are dropped too, leaving the file empty.
    Close();
    return false;
  }
  return true;
}

bool WriteExchange(MemoryFile& file, const RequestExchange& record) {
  try {
    // An all-empty record takes 4 + 7 × 4 = 32 bytes.
    size_t total = 4;
    for (const std::string& s : record.slot) {
      if (s.size() > 0xFFFFFFFFu) return false;
      total += 4 + s.size();
    }
    std::string out;
    out.reserve(total);
    PutNumber(out, record.slot.size());
    for (const std::string& s : record.slot) {
      PutNumber(out, s.size());
      out += s;
    }
    return file.WriteAtStart(out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool ReadExchange(const MemoryFile& file, RequestExchange* record) {
  const std::string& in = file.Contents();
  size_t pos = 0, count = 0;
  if (!GetNumber(in, pos, count)) return false;
  RequestExchange read;
  try {
    for (size_t i = 0; i < count; ++i) {
      size_t len = 0;
      if (!GetNumber(in, pos, len) || in.size() - pos < len) return false;
      // Slots beyond the seventh are skipped but still read past.
      if (i < read.slot.size()) read.slot[i] = in.substr(pos, len);
      pos += len;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  *record = std::move(read);
  return true;
}
