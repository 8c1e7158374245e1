#include "web/text_encoding.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "web/web_seams.h"

namespace {
const unsigned kGbk = 936;
const unsigned kBig5 = 950;
const LCID kChinesePrc = 0x804;

// The UTF-16 units of a byte string, with a zero unit behind them whatever the input ends with.
std::vector<WCHAR> Units(const std::string& utf16) {
  std::vector<WCHAR> units(utf16.size() / 2 + 1, 0);
  std::memcpy(units.data(), utf16.data(), (utf16.size() / 2) * 2);
  return units;
}

std::string UpToZero(const std::string& bytes) { return bytes.substr(0, std::strlen(bytes.c_str())); }
}  // namespace

std::string ZeroBytes(int count) { return count > 0 ? std::string(count, '\0') : std::string(); }
std::string SpaceText(int count) { return count > 0 ? std::string(count, ' ') : std::string(); }

std::string MultiByteToUnicode(const std::string& text, unsigned codePage) {
  int n = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
  std::string out = ZeroBytes(2 * n);
  if (n > 0) MultiByteToWideChar(codePage, 0, text.c_str(), -1, reinterpret_cast<WCHAR*>(out.data()), n);
  return out;
}

std::string UnicodeToMultiByte(const std::string& utf16, unsigned codePage) {
  std::vector<WCHAR> units = Units(utf16);
  int ansi = WideCharToMultiByte(CP_ACP, 0, units.data(), -1, nullptr, 0, nullptr, nullptr);
  // Twice the ANSI length covers ANSI and GBK; a code page needing more (UTF-8) gets what it asks.
  int target = WideCharToMultiByte(codePage, 0, units.data(), -1, nullptr, 0, nullptr, nullptr);
  int size = 2 * ansi > target ? 2 * ansi : target;
  std::string out = SpaceText(size);
  if (size > 0) WideCharToMultiByte(codePage, 0, units.data(), -1, out.data(), size, nullptr, nullptr);
  return UpToZero(out);
}

std::string Utf8ToGbk(const std::string& text) { return UnicodeToMultiByte(MultiByteToUnicode(text), kGbk); }

std::string Big5ToGbk(const std::string& text) {
  int n = MultiByteToWideChar(kBig5, 0, text.c_str(), -1, nullptr, 0);
  if (n <= 0) return std::string();
  std::vector<WCHAR> units(n, 0);
  MultiByteToWideChar(kBig5, 0, text.c_str(), -1, units.data(), n);
  // The zero byte as default character cuts the text at the first character GBK lacks.
  const char zero[2] = {0, 0};
  int m = WideCharToMultiByte(kGbk, 0, units.data(), n, nullptr, 0, zero, nullptr);
  std::string out = SpaceText(m);
  if (m > 0) WideCharToMultiByte(kGbk, 0, units.data(), n, out.data(), m, zero, nullptr);
  return UpToZero(out);
}

std::string Big5ToGbkSimplified(const std::string& text) { return ToSimplifiedChinese(Big5ToGbk(text)); }

std::string ToSimplifiedChinese(const std::string& text) {
  int len = static_cast<int>(std::strlen(text.c_str()));
  std::string out = SpaceText(len);
  if (len > 0) web_seams::lcMapString(kChinesePrc, LCMAP_SIMPLIFIED_CHINESE, text.c_str(), len, out.data(), len);
  return UpToZero(out);
}
