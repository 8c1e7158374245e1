// Case folding of the text helpers: ASCII letters only, never the second byte of a GBK
// character, even when that byte lies in A-Z.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
