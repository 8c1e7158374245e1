#include "download/gb2312.h"

#include <windows.h>

namespace download {
namespace {

// The cells GB2312 defines: rows 1-9 in part (by trail-byte ranges below), rows 16-87 whole
// except the end of row 55 (D7FA-D7FE).
bool IsGb2312Pair(unsigned char lead, unsigned char trail) {
  if (trail < 0xA1 || trail > 0xFE) return false;
  if (lead >= 0xB0 && lead <= 0xF7) return lead != 0xD7 || trail <= 0xF9;
  if (lead < 0xA1 || lead > 0xA9) return false;
  struct Cells {
    unsigned char first, last;
  };
  static const Cells kRows[9][4] = {
    {{0xA1, 0xFE}},                                                // symbols
    {{0xB1, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC}},                   // numbered forms
    {{0xA1, 0xFE}},                                                // full-width ASCII
    {{0xA1, 0xF3}},                                                // hiragana
    {{0xA1, 0xF6}},                                                // katakana
    {{0xA1, 0xB8}, {0xC1, 0xD8}},                                  // Greek
    {{0xA1, 0xC1}, {0xD1, 0xF1}},                                  // Cyrillic
    {{0xA1, 0xBA}, {0xC5, 0xE9}},                                  // pinyin, bopomofo
    {{0xA4, 0xEF}},                                                // box drawing
  };
  for (const Cells& c : kRows[lead - 0xA1])
    if (c.first && trail >= c.first && trail <= c.last) return true;
  return false;
}

std::wstring ToWide(UINT codePage, const std::string& bytes, bool& ok) {
  ok = true;
  if (bytes.empty()) return std::wstring();
  int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) { ok = false; return std::wstring(); }
  std::wstring w(n, L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), w.data(), n);
  return w;
}

// Code page 936 maps GBK's user-defined cells to the private use area; GB2312 has none of them.
bool HasPrivateUse(const std::wstring& w) {
  for (wchar_t c : w)
    if (c >= 0xE000 && c <= 0xF8FF) return true;
  return false;
}

// Two cells where GB2312 (as iconv has it) and code page 936 differ: A1A4 is U+30FB, not
// U+00B7, and A1AA is U+2015, not U+2014. U+00B7 and U+2014 are not in GB2312.
struct Remap {
  wchar_t cp936, gb2312;
};
const Remap kRemaps[] = {{0x00B7, 0x30FB}, {0x2014, 0x2015}};

void To2312(std::wstring& w) {
  for (wchar_t& c : w)
    for (const Remap& r : kRemaps)
      if (c == r.cp936) c = r.gb2312;
}

// False when the text holds a character that only code page 936 gives those cells.
bool To936(std::wstring& w) {
  for (wchar_t& c : w) {
    for (const Remap& r : kRemaps) {
      if (c == r.cp936) return false;
      if (c == r.gb2312) {
        c = r.cp936;
        break;
      }
    }
  }
  return true;
}

}  // namespace

bool IsGb2312(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) continue;
    if (i + 1 >= text.size() || !IsGb2312Pair(c, static_cast<unsigned char>(text[i + 1]))) return false;
    ++i;
  }
  return true;
}

bool Gb2312ToUtf8(const std::string& text, std::string& utf8) {
  utf8.clear();
  if (!IsGb2312(text)) return false;
  bool ok = false;
  std::wstring w = ToWide(936, text, ok);
  if (!ok || HasPrivateUse(w)) return false;
  if (w.empty()) return true;
  To2312(w);
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  utf8.resize(n);
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), utf8.data(), n, nullptr, nullptr);
  return true;
}

bool Utf8ToGb2312(const std::string& utf8, std::string& text) {
  text.clear();
  bool ok = false;
  std::wstring w = ToWide(CP_UTF8, utf8, ok);
  if (!ok || HasPrivateUse(w) || !To936(w)) return false;
  if (w.empty()) return true;
  BOOL usedDefault = FALSE;
  int n = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr,
                              &usedDefault);
  if (n <= 0 || usedDefault) return false;
  std::string out(n, '\0');
  WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr,
                      &usedDefault);
  if (usedDefault || !IsGb2312(out)) return false;
  text.swap(out);
  return true;
}

}  // namespace download
