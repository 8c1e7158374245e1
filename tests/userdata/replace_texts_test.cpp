#include <gtest/gtest.h>

#include "app/userdata/replace_texts.h"

namespace {

TEST(ReplaceTexts, CountStartCaseAndEmptyFind) {
  struct Case {
    const char* text; int count; int start; bool matchCase; const char* find; const char* with; const char* want;
  } cases[] = {
      {"abcabc", kReplaceAll, 0, false, "", "X", "abcabc"},        // empty find text
      {"", kReplaceAll, 0, false, "a", "X", ""},
      {"abcabcabc", 1, 0, false, "abc", "X", "Xabcabc"},           // count 1
      {"abcabcabc", 0, 0, false, "abc", "X", "abcabcabc"},         // count 0
      {"abcabcabc", 2, 0, false, "abc", "X", "XXabc"},
      {"aaaaaaaa", kReplaceAll, 5, false, "a", "b", "aaaabbbb"},   // start 5 keeps four bytes
      {"abcabc", kReplaceAll, 3, false, "abc", "X", "abcX"},       // the match at 1 is before the start
      {"abc", kReplaceAll, 9, false, "a", "X", "abc"},             // start past the end
      {"abab", kReplaceAll, 0, false, "ab", "X", "XX"},            // twice in a row
      {"aaa", kReplaceAll, 0, false, "aa", "b", "ba"},             // no overlap
      {"aXa", kReplaceAll, 0, false, "a", "aa", "aaXaa"},          // the replacement is not rescanned
      {"C:\\Users\\Me\\a.txt", kReplaceAll, 0, false, "c:\\users\\me\\", "D:\\b\\", "D:\\b\\a.txt"},
      {"C:\\Users\\Me\\a.txt", kReplaceAll, 0, true, "c:\\users\\me\\", "D:\\b\\", "C:\\Users\\Me\\a.txt"},
      // GBK characters whose second byte looks like ASCII: 運 is DF 5C, 盇 is B1 41.
      {"運\\運", kReplaceAll, 0, false, "\\", "/", "運/運"},
      {"盇A盇", kReplaceAll, 0, false, "a", "b", "盇b盇"},
      {"盇", kReplaceAll, 0, false, "\xB1\x61", "b", "盇"},    // B1 61 is another character
      {"我的文档我的", kReplaceAll, 0, false, "我的", "你", "你文档你"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceTexts(c.text, c.count, c.start, c.matchCase, c.find, c.with), c.want)
        << c.text << " / " << c.find << " count " << c.count << " start " << c.start;
  }
}

TEST(ReplaceTexts, PairsApplyOneAfterAnother) {
  EXPECT_EQ(ReplaceTexts("abc", kReplaceAll, 0, false, "a", "b", "b", "c", "c", "d", "", "x", "d", "e"), "eee");
  EXPECT_EQ(ReplaceTexts("xyz", "Y", "-"), "x-z");
}

}  // namespace
