// Conversions of web content into the program's GBK texts, through UTF-16.
// Texts end at their first zero byte; none of these keeps state, so any thread may call them.
#pragma once
#include <string>

// UTF-16LE bytes of the text, the terminating zero unit included ("" gives 00 00).
std::string MultiByteToUnicode(const std::string& text, unsigned codePage = 65001);
// The text of UTF-16LE bytes (read up to their first zero unit) in the given code page
// (0: the ANSI code page); characters the code page lacks become its default character.
std::string UnicodeToMultiByte(const std::string& utf16, unsigned codePage = 0);

std::string Utf8ToGbk(const std::string& text);
// Big5 to GBK; the result ends right before the first character that GBK lacks.
std::string Big5ToGbk(const std::string& text);
std::string Big5ToGbkSimplified(const std::string& text);
// Traditional characters of a GBK text replaced by simplified ones; as many bytes as the text.
std::string ToSimplifiedChinese(const std::string& text);

std::string ZeroBytes(int count);
std::string SpaceText(int count);
