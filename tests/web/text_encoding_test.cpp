#include <gtest/gtest.h>

#include <string>

#include "web/text_encoding.h"
#include "wine_check.h"

namespace {

std::string Bytes(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

TEST(TextEncoding, ConvertsUtf8AndBig5ToGbk) {
  struct Case {
    const char* what;
    std::string (*convert)(const std::string&);
    std::string in, out;
  } cases[] = {
      {"UTF-8 中文", Utf8ToGbk, Bytes({0xE4, 0xB8, 0xAD, 0xE6, 0x96, 0x87}), Bytes({0xD6, 0xD0, 0xCE, 0xC4})},
      {"UTF-8 up to a zero byte", Utf8ToGbk, Bytes({0xE4, 0xB8, 0xAD, 0x00, 0xE6, 0x96, 0x87}), Bytes({0xD6, 0xD0})},
      {"UTF-8 empty", Utf8ToGbk, "", ""},
      {"Big5 traditional kept", Big5ToGbk, Bytes({0xB3, 0x6F, 0xAD, 0xD3}), Bytes({0xDF, 0x40, 0x82, 0x80})},
      // C6 A1 is a Big5 character without a GBK form: the text ends before it.
      {"Big5 cut at a character GBK lacks", Big5ToGbk, Bytes({'A', 0xB3, 0x6F, 0xC6, 0xA1, 0xAD, 0xD3}),
       Bytes({'A', 0xDF, 0x40})},
      {"Big5 empty", Big5ToGbk, "", ""},
      {"simplify empty", ToSimplifiedChinese, "", ""},
      {"simplify plain ASCII", ToSimplifiedChinese, "abc 12", "abc 12"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.convert(c.in), c.out) << c.what;
}

TEST(TextEncoding, SimplifiesBig5Text) {
  std::string out = Big5ToGbkSimplified(Bytes({0xB3, 0x6F, 0xAD, 0xD3}));
  EXPECT_EQ(out.size(), 4u);
  if (RunningUnderWine()) {
    // Wine 8's LCMapStringA ignores LCMAP_SIMPLIFIED_CHINESE and returns its input; the call
    // is the right one for Windows, so only the simplified bytes go unchecked here.
    EXPECT_EQ(out, Bytes({0xDF, 0x40, 0x82, 0x80}));
    GTEST_SKIP() << "Wine lacks the traditional-to-simplified mapping";
  }
  EXPECT_EQ(out, Bytes({0xD5, 0xE2, 0xB8, 0xF6}));
}

TEST(TextEncoding, Utf16BytesAndFillers) {
  EXPECT_EQ(MultiByteToUnicode(""), Bytes({0, 0}));
  EXPECT_EQ(MultiByteToUnicode("AB", 936), Bytes({0x41, 0, 0x42, 0, 0, 0}));
  EXPECT_EQ(MultiByteToUnicode(Bytes({0xE4, 0xB8, 0xAD})), Bytes({0x2D, 0x4E, 0, 0}));
  // Back to the ANSI code page (936 in the tests), and to UTF-8, which needs more bytes per character.
  EXPECT_EQ(UnicodeToMultiByte(Bytes({0x2D, 0x4E, 0x87, 0x65, 0, 0})), Bytes({0xD6, 0xD0, 0xCE, 0xC4}));
  EXPECT_EQ(UnicodeToMultiByte(Bytes({0x2D, 0x4E, 0x87, 0x65, 0, 0}), 65001),
            Bytes({0xE4, 0xB8, 0xAD, 0xE6, 0x96, 0x87}));
  EXPECT_EQ(UnicodeToMultiByte(Bytes({0x41, 0, 0, 0, 0x42, 0})), "A");
  EXPECT_EQ(UnicodeToMultiByte(Bytes({0x41, 0})), "A") << "a missing terminator is not read past";
  EXPECT_EQ(UnicodeToMultiByte(""), "");

  EXPECT_EQ(ZeroBytes(0), "");
  EXPECT_EQ(ZeroBytes(-2), "");
  EXPECT_EQ(ZeroBytes(3), std::string(3, '\0'));
  EXPECT_EQ(SpaceText(3), "   ");
  EXPECT_EQ(SpaceText(-1), "");
}

}  // namespace
