#include "xldl/thunder_url.h"

#include <windows.h>

namespace xldl {
namespace {

int Base64Value(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return c - L'A';
  if (c >= L'a' && c <= L'z') return c - L'a' + 26;
  if (c >= L'0' && c <= L'9') return c - L'0' + 52;
  if (c == L'+' || c == L'-') return 62;
  if (c == L'/' || c == L'_') return 63;
  return -1;
}

std::wstring Decode(UINT codePage, const std::string& bytes) {
  int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(n, L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), w.data(), n);
  return w;
}

}  // namespace

bool ParseThunderLink(const std::wstring& link, std::wstring& address) {
  const std::wstring prefix = L"thunder://";
  if (link.size() <= prefix.size() || _wcsnicmp(link.c_str(), prefix.c_str(), prefix.size()) != 0) return false;
  std::wstring body = link.substr(prefix.size());
  while (!body.empty() && body.back() == L'/' && body.size() % 4 != 0) body.pop_back();  // added by some pages
  std::string bytes;
  unsigned value = 0;
  int bits = 0;
  // Bits gather in value, and a byte goes out whenever eight are held, so bits stays below 8. Bits
  // left over at the end are dropped. Bits that shift out of the unsigned value belong to bytes
  // that were already emitted.
  for (wchar_t c : body) {
    if (c == L'=') break;
    int v = Base64Value(c);
    if (v < 0) return false;
    value = (value << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  if (bytes.size() < 4 || bytes.compare(0, 2, "AA") != 0 || bytes.compare(bytes.size() - 2, 2, "ZZ") != 0) return false;
  bytes = bytes.substr(2, bytes.size() - 4);
  if (bytes.empty()) return false;
  std::wstring w = Decode(CP_UTF8, bytes);
  // An empty result means the bytes were not valid UTF-8, so code page 936 gets its turn.
  if (w.empty()) w = Decode(936, bytes);
  if (w.empty()) return false;
  address = w;
  return true;
}

}  // namespace xldl
