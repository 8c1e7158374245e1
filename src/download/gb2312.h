// Strict GB2312 (EUC-CN) between GBK texts and UTF-8 bytes. Windows has no GB2312 code page
// under every system (Wine lacks 20936), so the conversion goes through code page 936 and the
// GB2312 byte ranges are checked here. Any sequence GB2312 lacks makes the conversion fail.
#pragma once
#include <string>

namespace download {

// False when `text` holds a byte sequence outside GB2312.
bool IsGb2312(const std::string& text);
// GB2312 -> UTF-8; false on any sequence GB2312 lacks.
bool Gb2312ToUtf8(const std::string& text, std::string& utf8);
// UTF-8 -> GB2312; false on invalid UTF-8 or a character GB2312 lacks.
bool Utf8ToGb2312(const std::string& utf8, std::string& text);

}  // namespace download
