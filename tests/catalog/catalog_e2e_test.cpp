#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/catalog/catalog_refresh.h"
#include "app/catalog/recommendation.h"
#include "catalog/catalog_e2e_session.h"
#include "kit/test_hooks.h"
#include "support/test_paths.h"

namespace {

namespace tp = testing_paths;
using catalog_e2e::Session;
using catalog_e2e::System;
using Texts = std::vector<std::string>;

std::string ExpectedRecommendation() {
  MEMORYSTATUSEX ms = {sizeof ms};
  GlobalMemoryStatusEx(&ms);
  return RecommendationFor(ms.ullTotalPhys / 1048576, [] { return kit::EnvText("NUMBER_OF_PROCESSORS"); });
}

std::string Row(const System& s) {
  return "\n\t" + s.name + "\n" + s.reference + "\t" + s.date + "\n" + s.volume + "\t安装此系统\n";
}

class CatalogE2E : public ::testing::Test {
 protected:
  void SetUp() override { catalog_e2e::ClearDataDirectory(); }
  void TearDown() override { catalog_e2e::ClearDataDirectory(); }
};

TEST_F(CatalogE2E, RefreshListsTheSiteCatalogAndKeepsItsRowsWhenTheSiteFails) {
  Session s("refresh");
  ASSERT_TRUE(s.StartSite());
  std::vector<System> systems = {
      {"win7_64", "Windows 7 64位 旗舰版", "纯净安装，自动激活", "2024-05-01", "4.1GB", "http://h/a.gho", "x"},
      {"奬券xp", "Windows XP SP3", "老电脑的选择", "2023-11-30", "650MB", "http://h/b.gho", "x"},
      {"win8", "Windows 8 专业版", "", "2024-02-20", "3.3GB", "http://h/c.gho", "x"},
  };
  std::string catalog = catalog_e2e::CatalogText(systems);
  s.Site().SetRoute("/vip.txt", {200, {}, catalog});
  s.Site().SetRoute("/config.txt", {200, {}, catalog_e2e::CatalogText({systems[0]})});
  ASSERT_TRUE(s.StartProgram());

  ASSERT_TRUE(s.Refresh()) << s.Trace();
  EXPECT_EQ(s.Value("超级列表框EX1"), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.RowText(i + 1), Row(systems[i])) << i;
  EXPECT_EQ(s.RequestedPaths(), (Texts{"/vip.txt", "/vip.txt"}));
  EXPECT_EQ(tp::ReadFileBytes("D:\\marvosk\\config.ini"), catalog);
  EXPECT_EQ(tp::ReadFileBytes("D:\\marvosk\\configbak.ini"), catalog);
  std::string recommendation = ExpectedRecommendation();
  if (!recommendation.empty()) {
    EXPECT_EQ(s.Text("标签EX41"), recommendation);
  }
  EXPECT_EQ(s.Text("标签EX15"), "");
  e2e::SaveScreenshot(tp::ScratchDir("catalog_e2e_screens") + "\\page4.bmp");

  // The site now answers with an error page: the rows stay, their catalog file is gone.
  s.Site().SetRoute("/vip.txt", {404, {{"Content-Type", "text/html"}}, "<html><body>404 Not Found</body></html>"});
  ASSERT_TRUE(s.Refresh()) << s.Trace();
  EXPECT_EQ(s.Text("标签EX15"), kCatalogErrorText);
  EXPECT_EQ(s.Value("超级列表框EX1"), 3);
  EXPECT_EQ(s.RowText(2), Row(systems[1]));
  EXPECT_FALSE(tp::FileExists("D:\\marvosk\\config.ini"));

  // And again with a catalog: listed, and the error text stays.
  s.Site().SetRoute("/vip.txt", {200, {}, ""});
  ASSERT_TRUE(s.Refresh()) << s.Trace();
  EXPECT_EQ(s.Value("超级列表框EX1"), 1);
  EXPECT_EQ(s.RowText(1), Row(systems[0]));
  EXPECT_EQ(s.Text("标签EX15"), kCatalogErrorText);
}

}  // namespace
