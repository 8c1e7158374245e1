// Text and number conversions of the download engine client.
#include <windows.h>

#include <cmath>
#include <cstdlib>

#include "download/download_engine.h"
#include "download/gb2312.h"
#include "kit/text.h"

namespace {

// A double truncated toward zero and held as a signed 32-bit value, modulo 2^32.
std::int32_t Wrap32(double x) {
  // NaN and the infinities give 0.
  if (!std::isfinite(x)) return 0;
  // Example: -1.5 truncates to -1, fmod keeps -1, adding 2^32 gives 4294967295, which reads back
  // as -1; 4294967297 becomes 1.
  double m = std::fmod(std::trunc(x), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
}

// Upper-cases a to z, leaving the second byte of a double-byte character alone.
std::string UpperAscii(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    // A trail byte may fall in a-z, so the byte after a lead byte is skipped unchanged.
    if (kit::IsLeadByte(c)) { ++i; continue; }
    if (c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Radix 16, 8 or 2: each character weighs radix^k, k counted from the end.
std::int32_t ParsePositional(const std::string& text, int radix) {
  std::int32_t value = 0;
  double weight = 1;
  // The weight stays a double while the sum wraps at each step: hex "1F" gives 15 + 1*16 = 31.
  for (size_t i = text.size(); i-- > 0; weight *= radix) {
    // As signed char, bytes from 0x80 on are negative, so in hexadecimal such a byte subtracts
    // from the sum.
    signed char c = static_cast<signed char>(text[i]);
    double digit = 0;
    if (radix == 16) {
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else digit = c;  // any other character counts with its own code
    } else if (radix == 8) {
      if (c >= '0' && c <= '7') digit = c - '0';
    } else if (c == '1') {
      digit = 1;
    }
    value = Wrap32(value + weight * digit);
  }
  return value;
}

// Leading blanks, a sign, digits with a decimal point and an exponent; stops at the first
// character that cannot continue the number.
std::int32_t ParseDecimal(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  // start sits before the sign, so strtod receives it.
  size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') { ++i; ++digits; }
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && text[i] >= '0' && text[i] <= '9') { ++i; ++digits; }
  }
  // Text with no digit, such as "-", "." or "", gives 0 before any exponent is read.
  if (digits == 0) return 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    // An exponent is kept only when a digit follows it: "12e" gives 12, "1e3x" gives 1000.
    if (j < n && text[j] >= '0' && text[j] <= '9') {
      while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
      i = j;
    }
  }
  return Wrap32(std::strtod(text.substr(start, i - start).c_str(), nullptr));
}

}  // namespace

ByteString DownloadEngine::AnsiToWide(const std::string& text) const {
  if (text.empty()) return ByteString();
  // Length -1 counts the closing zero, so the result ends in two zero bytes; the input is always
  // read as code page 936.
  int units = MultiByteToWideChar(936, 0, text.c_str(), -1, nullptr, 0);
  if (units <= 0) return ByteString();
  ByteString out(static_cast<size_t>(units) * 2, '\0');
  MultiByteToWideChar(936, 0, text.c_str(), -1, reinterpret_cast<wchar_t*>(out.data()), units);
  return out;
}

std::string DownloadEngine::WideToAnsi(const ByteString& units) const {
  std::wstring w;
  for (size_t i = 0; i + 1 < units.size(); i += 2) {
    // Units are read low byte first; reading stops at the first zero unit, and an odd last byte is
    // dropped.
    wchar_t c = static_cast<wchar_t>(static_cast<unsigned char>(units[i]) | static_cast<unsigned char>(units[i + 1]) << 8);
    if (c == 0) break;
    w += c;
  }
  if (w.empty()) return std::string();
  // The output uses the system's ANSI code page, whatever AnsiToWide read.
  int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string out(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
  size_t zero = out.find('\0');
  if (zero != std::string::npos) out.resize(zero);
  return out;
}

ByteString DownloadEngine::ArrayToBytes(const void* array, std::size_t count) const {
  ByteString out(count, '\0');
  if (count) ReadProcessMemory(GetCurrentProcess(), array, out.data(), count, nullptr);
  return out;
}

std::int64_t DownloadEngine::ToUnsigned(std::int32_t value) const {
  // The bits are read as unsigned: -1 gives 4294967295.
  return static_cast<std::int64_t>(static_cast<std::uint32_t>(value));
}

std::string DownloadEngine::UrlEncode(const std::string& text) const {
  std::string utf8;
  // Text that is not GB2312 encodes to an empty string.
  if (!download::Gb2312ToUtf8(text, utf8)) return std::string();
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : utf8) {
    // Bytes from '!' to 'z' pass unchanged, '%' and '&' included; a blank becomes "%20", as does
    // every byte above 0x7A, each multi-byte UTF-8 byte among them.
    if (c >= 0x21 && c <= 0x7A) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string DownloadEngine::UrlDecode(const std::string& text) const {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    // Up to two characters are read as hexadecimal; a '%' at the end adds a zero byte, and the
    // text is cut there below.
    std::string digits = text.substr(i + 1, 2);
    bytes += static_cast<char>(ParseNumber(digits, 0) & 0xFF);
    i += digits.size();
  }
  std::string out;
  if (!download::Utf8ToGb2312(bytes, out)) return std::string();
  size_t zero = out.find('\0');
  if (zero != std::string::npos) out.resize(zero);
  return out;
}

std::int32_t DownloadEngine::ParseNumber(const std::string& text, int radix) const {
  // Upper-casing lets hexadecimal "ff" read as 255.
  std::string upper = UpperAscii(text);
  switch (radix) {
    case 1: return ParseDecimal(upper);
    case 2: return ParsePositional(upper, 8);
    case 3: return ParsePositional(upper, 2);
    default: return ParsePositional(upper, 16);
  }
}
