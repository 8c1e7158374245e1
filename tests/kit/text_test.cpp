// Case folding of the text helpers: ASCII letters only, never the second byte of a GBK
// character, even when that byte lies in A-Z. Line wrapping of Chinese texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/text.h"

namespace {

// 盇 is B1 41 and B1 61 another character: only the trail byte differs, by the ASCII case bit.
const std::string kUpperTrail = "\xB1\x41";
const std::string kLowerTrail = "\xB1\x61";

TEST(KitText, IgnoreCaseFoldsOnlySingleByteLetters) {
  struct Case {
    std::string a, b;
    bool equal;
  } cases[] = {
      {kUpperTrail, kLowerTrail, false},
      {"X" + kUpperTrail + "Z", "x" + kLowerTrail + "z", false},
      {"X" + kUpperTrail + "Z", "x" + kUpperTrail + "z", true},
      {"\xA3\xC1", "\xA3\xE1", false},  // full-width Ａ and ａ
      {"MiniThunderPlatform.EXE", "minithunderplatform.exe", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(kit::EqualsIgnoreCaseAscii(c.a, c.b), c.equal);
    EXPECT_EQ(kit::FindText("前" + c.a, c.b, 1, true) == 3, c.equal);
    EXPECT_EQ(kit::FindTextReverse(c.a + "后", c.b, -1, true) == 1, c.equal);
  }
  EXPECT_EQ(kit::ToLowerAscii("AB" + kUpperTrail + "C"), "ab" + kUpperTrail + "c");
  EXPECT_EQ(kit::ReplaceText("D:\\" + kUpperTrail + "\\a", "d:\\" + kLowerTrail, "E:", -1, true),
            "D:\\" + kUpperTrail + "\\a");
  EXPECT_EQ(kit::ReplaceText("D:\\" + kUpperTrail + "\\A", "d:\\" + kUpperTrail + "\\a", "E:", -1, true), "E:");
}

// Widths in bytes: a Chinese character is two wide, a Latin one one.
TEST(KitText, WrapLinesBreaksBetweenChineseCharactersAndKeepsWordsAndPunctuation) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string text;
    int width;
    bool keepWords;
    Lines lines;
  } cases[] = {
      {"fits", "检测基础运行环境", 16, true, {"检测基础运行环境"}},
      {"no comma at a line's start", "软件不支持单分区，请将", 16, true, {"软件不支持单分", "区，请将"}},
      {"after a comma", "缺少组件XLBugReport.exe,请重启软件！", 24, true, {"缺少组件XLBugReport.exe,", "请重启软件！"}},
      {"a file name kept whole", "缺少组件MiniThunderPlatform.exe,请重启软件！", 24, true,
       {"缺少组件", "MiniThunderPlatform.exe,", "请重启软件！"}},
      {"a file name broken", "缺少组件MiniThunderPlatform.exe,请重启软件！", 24, false,
       {"缺少组件MiniThunderPlatf", "orm.exe,请重启软件！"}},
      {"a word wider than a line", "abcdefghij", 4, true, {"abcd", "efgh", "ij"}},
      {"spaces at a break go", "Windows 7  64位", 10, true, {"Windows 7", "64位"}},
      {"no opening bracket at a line's end", "是（括号）", 4, true, {"是", "（括", "号）"}},
      {"a character wider than a line", "宽", 1, true, {"宽"}},
      {"line ends", "一\r\n\n二", 8, true, {"一", "", "二"}},
      {"empty", "", 8, true, {""}},
  };
  auto bytes = [](std::string_view piece) { return static_cast<int>(piece.size()); };
  for (const Case& c : cases) EXPECT_EQ(kit::WrapLines(c.text, c.width, bytes, c.keepWords), c.lines) << c.name;
}

}  // namespace
