#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/catalog/catalog_file.h"
#include "app/globals.h"
#include "support/test_paths.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(SectionListSplit, FollowsTheListRule) {
  struct Case {
    const char* list;
    Pieces sections;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a|b|", {"a", "b"}},
      {"a||b", {"a", "", "b"}},
      {"|a", {"", "a"}},
      {"|", {""}},
      {" a | b", {" a ", " b"}},  // not trimmed
      // GBK names whose second byte is "|" (億 = 83 7C) are one name, not two
      {"億元|b", {"億元", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitSectionList(c.list), c.sections) << c.list;
}

TEST(SectionNames, UnsafeNamesAreRefused) {
  struct Case {
    std::string name;
    bool safe;
  } cases[] = {
      {"win7_64", true},
      {"深度Win7旗舰版", true},
      // DOS after the restart knows no double-byte characters: a second byte 5C is "\" and
      // 7C is "|" to it (奬 = 8A 5C, 誠 = D5 5C, 億 = 83 7C, 東 = 96 7C)
      {"奬券", false},
      {"誠信Win7", false},
      {"億元", false},
      {"東方Win7", false},
      {"系统备份旧版", true},
      {"\x81\x40\xFE\xFE\xB0\x80", true},  // the ends of the trail ranges
      {"", false},
      {"a.b", true},
      {"CONSOLE", true},
      {"COM10", true},
      {"LPT0", true},
      {"nulls.x", true},
      {"..\\..\\Windows\\x", false},
      {"..", false},
      {"a/b", false},
      {"C:x", false},
      {"a\\b", false},
      {"a&del", false},
      {"a|b", false},
      {"a<b", false},
      {"a>b", false},
      {"a^b", false},
      {"%TEMP%", false},
      {"a\"b", false},
      {std::string("a\tb"), false},
      {std::string("a\rb"), false},
      {std::string("a\x7f"), false},
      // reserved device names, any case, with or without an extension
      {"CON", false},
      {"prn", false},
      {"Aux", false},
      {"nul", false},
      {"NUL.txt", false},
      {"com1", false},
      {"COM9.x", false},
      {"lpt1", false},
      {"LPT9", false},
      {"con.tar.gz", false},
      // would split or extend the unquoted Ghost operand
      {"深度 Win7 旗舰版", false},
      {"a,b", false},
      {"x.gho:1,dst=1:1 -fro", false},
      {"a=b", false},
      // Windows drops these from the end of a file name
      {"win7.", false},
      {"win7 ", false},
      // not well-formed GBK: a lead byte must not hide the byte after it
      {"\xB0 -rb", false},
      {"\xB0=x", false},
      {"\xB0\"", false},
      {"\xB0\t", false},
      {"\xB0&del", false},
      {"a\xB0:b", false},
      {"w\xB0 -clone\xB0,mode\xB0=pdump", false},
      {"win7\xB0", false},  // a lead byte at the end
      {"\xB0\x7F", false},
      {"\xB0\xFF", false},
      {"a\x80", false},
      {"\xFF\xA1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeSectionName(c.name), c.safe) << c.name;
}

class CatalogValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_paths::ScratchDir("catalog_value");
    file = dir + "\\config.ini";
  }
  std::string dir, file;
};

TEST_F(CatalogValueTest, ReadsWithProfileRules) {
  ASSERT_TRUE(testing_paths::WriteFileBytes(
      file,
      "[LIST]\r\nList=w7|xp\r\n[w7]\r\nname=Windows 7 旗舰版\r\nREFERENCE=  稳定  \r\nhttp=http://h/w7.gho\r\n"));
  EXPECT_EQ(ReadSectionList(file), "w7|xp");
  EXPECT_EQ(ReadCatalogValue(file, "W7", "name"), "Windows 7 旗舰版");
  EXPECT_EQ(ReadCatalogValue(file, "w7", "Reference"), "稳定");
  EXPECT_EQ(ReadCatalogValue(file, "w7", "linkr"), "");   // missing key
  EXPECT_EQ(ReadCatalogValue(file, "xp", "name"), "");    // missing section
  EXPECT_EQ(ReadCatalogValue(file, "", "name"), "");      // empty section name
  EXPECT_EQ(ReadSectionList(dir + "\\absent.ini"), "");
}

TEST_F(CatalogValueTest, LongValuesAreCutAt10239Bytes) {
  std::string longValue(12000, 'x');
  ASSERT_TRUE(testing_paths::WriteFileBytes(file, "[s]\r\nhttp=" + longValue + "\r\nname=" +
                                                      std::string(10239, 'y') + "\r\n"));
  EXPECT_EQ(ReadCatalogValue(file, "s", "http"), std::string(10239, 'x'));
  EXPECT_EQ(ReadCatalogValue(file, "s", "name"), std::string(10239, 'y'));
}

TEST_F(CatalogValueTest, FilesLiveInTheDataDirectory) {
  std::string saved = *DataDirectory;
  *DataDirectory = "D:\\marvosk";
  EXPECT_EQ(CatalogFilePath(), "D:\\marvosk\\config.ini");
  EXPECT_EQ(CatalogBackupFilePath(), "D:\\marvosk\\configbak.ini");
  EXPECT_EQ(ImageFilePath("win7"), "D:\\marvosk\\win7.gho");
  *DataDirectory = saved;
}

}  // namespace
