// The record that carries one request to its worker and the results back, and the
// in-memory file it travels in.
#pragma once
#include <array>
#include <string>

// Seven byte strings. Before the exchange: URL, method, proxy, extra headers, body, cookies,
// redirects ("真"/"假"). After it: body, new cookies, and the raw headers in place of the cookies.
struct RequestExchange {
  enum Slot { kUrl, kMethod, kProxy, kExtraHeaders, kBody, kCookies, kRedirects, kSlotCount };
  static const Slot kResponseBody = kUrl;
  static const Slot kNewCookies = kMethod;
  static const Slot kRawHeaders = kCookies;
  std::array<std::string, kSlotCount> slot;
};

// A byte buffer standing in for a file in memory: written and read whole from its start.
class MemoryFile {
 public:
  // Replaces the contents; false when there is no memory for them.
  bool WriteAtStart(const std::string& bytes);
  const std::string& Contents() const { return bytes_; }
  void Close() { std::string().swap(bytes_); }

 private:
  std::string bytes_;
};

// Layout: slot count, then each slot as its length and its bytes (32-bit little-endian numbers).
bool WriteExchange(MemoryFile& file, const RequestExchange& record);
// Reads back any number of slots, keeping the first seven and leaving missing ones empty;
// false when the file holds no readable record or there is no memory for it.
bool ReadExchange(const MemoryFile& file, RequestExchange* record);
