/*
 * Tests RefreshSystemCatalog with the site fetch and the network echo swapped for fakes, the data
 * directory pointed at a scratch folder, and a FakeCatalogView catching the rows and the error
 * text. The fixture resets the fake bodies, the recorded requests, the echo time and the listed
 * sections before each test, and unhooks all three fakes afterwards. A case picks the echo time
 * and the bodies per URL. It then checks which URLs were asked for, what config.ini and
 * configbak.ini hold, and what the view shows.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "app/catalog/catalog_file.h"
#include "app/catalog/catalog_refresh.h"
#include "app/catalog/network_check.h"
#include "app/globals.h"
#include "catalog/fake_catalog_view.h"
#include "support/test_paths.h"

namespace {
const char kNoListText[] = "获取系统列表失败！刷新或者重启软件重试！";

using Texts = std::vector<std::string>;
namespace tp = testing_paths;

const char kSite[] = "http://site.test";
const std::string kVip = std::string(kSite) + "/vip.txt";
const std::string kFallback = std::string(kSite) + "/config.txt";
const char kTimeoutText[] = "连接超时";

// Site answers by URL: each request takes the next body; the last one repeats.
std::map<std::string, Texts> g_bodies;
// Every URL FakeFetch was called with, in call order; tests compare it whole.
Texts g_requests;
// The echo time FakeEcho reports. In these cases -1 and 0 lead to no request, and a positive value
// leads to the site being asked.
int g_echoMs = 0;

// Pops the front body only while more than one is queued. With {A, B} the calls return A, B, B,
// B...; an empty queue returns "" each time.
std::string FakeFetch(const std::string& url) {
  g_requests.push_back(url);
  Texts& q = g_bodies[url];
  if (q.empty()) return "";
  std::string body = q.front();
  if (q.size() > 1) q.erase(q.begin());
  return body;
}
// Ignores both arguments, so every network check gets the same answer.
int FakeEcho(const char*, int) { return g_echoMs; }

// Builds a catalog whose keys carry the tag. Catalog("w7", "1") gives name "w71 旗舰版", Reference
// "纯净安装1" and Date "2015-06-01". An empty name in the list stays in the list line but gets no
// section.
std::string Catalog(const std::string& list, const std::string& tag = "") {
  std::string text = "[list]\r\nlist=" + list + "\r\n";
  for (const std::string& s : SplitSectionList(list)) {
    if (s.empty()) continue;
    text += "[" + s + "]\r\nname=" + s + tag + " 旗舰版\r\nReference=纯净安装" + tag + "\r\nDate=2015-06-0" + tag +
            "\r\nVolume=3.2GB\r\nhttp=http://h/" + s + ".gho\r\nlinkr=x\r\n";
  }
  return text;
}

class RefreshTest : public ::testing::Test {
 protected:
  // The catalog globals outlive a test, so sections left by the previous test are cleared here
  // before anything is listed.
  void SetUp() override {
    dir = tp::ScratchDir("catalog_refresh");
    *DataDirectory = dir;
    *SiteAddress = kSite;
    g_bodies.clear();
    g_requests.clear();
    g_echoMs = 0;
    SetCatalogFetchForTests(FakeFetch);
    SetEchoForTests(FakeEcho);
    SetCatalogPageView(&view);
    ReplaceCatalogSections({});
  }
  // view is a fixture member destroyed after TearDown, so the view pointer and both hooks are
  // cleared to keep later tests off them.
  void TearDown() override {
    SetCatalogFetchForTests(nullptr);
    SetEchoForTests(nullptr);
    SetCatalogPageView(nullptr);
  }
  std::string Config() const { return dir + "\\config.ini"; }
  std::string Backup() const { return dir + "\\configbak.ini"; }
  Texts RowNames() const {
    Texts names;
    // Cell 2's first line holds the entry's name, so this reads the listed names in row order.
    for (const FakeRow& r : view.rows) names.push_back(r.text[2]);
    return names;
  }
  // A listed catalog from an earlier run, with no network.
  void ListOldCatalog() {
    // Without configbak.ini, config.ini alone decides. The caller keeps the echo at 0, so nothing
    // is requested while the old rows are listed.
    DeleteFileA(Backup().c_str());
    tp::WriteFileBytes(Config(), Catalog("old1|old2", "o"));
    RefreshSystemCatalog();
    ASSERT_EQ(view.rows.size(), 2u);
    // Drops requests from this setup so each case sees only its own.
    g_requests.clear();
  }

  std::string dir;
  FakeCatalogView view;
};

TEST_F(RefreshTest, PreferredCatalogIsRequestedTwiceAndTheSecondBodyListed) {
  g_echoMs = 12;
  // The vip catalog is fetched twice and only the second body is kept. The fallback queue shows
  // that config.txt is never asked when vip answers with a catalog.
  g_bodies[kVip] = {Catalog("w7|xp", "1"), Catalog("w7|xp|w8", "2")};
  g_bodies[kFallback] = {Catalog("other")};
  RefreshSystemCatalog();
  EXPECT_EQ(g_requests, (Texts{kVip, kVip}));
  EXPECT_EQ(tp::ReadFileBytes(Backup()), Catalog("w7|xp|w8", "2"));
  EXPECT_EQ(tp::ReadFileBytes(Config()), Catalog("w7|xp|w8", "2"));
  EXPECT_EQ(*CatalogSections, (Texts{"w7", "xp", "w8"}));
  EXPECT_EQ(RowNames(), (Texts{"w72 旗舰版", "xp2 旗舰版", "w82 旗舰版"}));
  EXPECT_EQ(view.error, "");
}

TEST_F(RefreshTest, SiteAnswersWithoutACatalog) {
  struct Case {
    const char* what;
    Texts vip, fallback;
    Texts requests;
    std::string stored;  // configbak.ini afterwards
    bool listed;
  } cases[] = {
      {"empty vip, fallback catalog", {""}, {Catalog("a|b")}, {kVip, kFallback}, Catalog("a|b"), true},
      {"vip text empty before a zero byte", {std::string("\0[list]", 7)}, {Catalog("a")}, {kVip, kFallback}, Catalog("a"), true},
      {"both empty", {""}, {""}, {kVip, kFallback}, "", false},
      {"time-out text", {kTimeoutText}, {Catalog("a")}, {kVip, kVip}, kTimeoutText, false},
      {"HTML error page", {"<html><body>404 Not Found</body></html>"}, {Catalog("a")}, {kVip, kVip},
       "<html><body>404 Not Found</body></html>", false},
      {"a catalog with an empty list", {Catalog("")}, {}, {kVip, kVip}, Catalog(""), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh view and no sections, lists the old catalog offline, then goes
    // online with a 3 ms echo.
    view = FakeCatalogView();
    ReplaceCatalogSections({});
    g_echoMs = 0;
    ListOldCatalog();
    g_echoMs = 3;
    g_bodies.clear();
    g_bodies[kVip] = c.vip;
    g_bodies[kFallback] = c.fallback;
    RefreshSystemCatalog();
    EXPECT_EQ(g_requests, c.requests);
    ASSERT_TRUE(tp::FileExists(Backup()));
    EXPECT_EQ(tp::ReadFileBytes(Backup()), c.stored);
    if (c.listed) {
      EXPECT_EQ(tp::ReadFileBytes(Config()), c.stored);
      EXPECT_EQ(view.rows.size(), CatalogSections->size());
      EXPECT_EQ(view.error, "");
    } else {
      // The old rows stay, but their catalog file is gone (deleted before the request).
      EXPECT_EQ(view.error, kNoListText);
      EXPECT_EQ(RowNames(), (Texts{"old1o 旗舰版", "old2o 旗舰版"}));
      EXPECT_EQ(*CatalogSections, (Texts{"old1", "old2"}));
      EXPECT_FALSE(tp::FileExists(Config()));
    }
  }
}

TEST_F(RefreshTest, WithoutNetworkTheLocalFilesDecide) {
  struct Case {
    const char* what;
    int echoMs;
    const char* config;  // nullptr: no file
    const char* backup;
    std::string configAfter;  // "" with listed false: unchanged or absent
    Texts sections;           // empty: the error text
  } cases[] = {
      {"only config.ini", -1, "c1|c2", nullptr, Catalog("c1|c2"), {"c1", "c2"}},
      {"a reply timed at 0 ms is no answer", 0, "c1", nullptr, Catalog("c1"), {"c1"}},
      {"configbak.ini with a list replaces config.ini", -1, "c1|c2", "b1", Catalog("b1"), {"b1"}},
      {"configbak.ini with a list and no config.ini", -1, nullptr, "b1|b2", Catalog("b1|b2"), {"b1", "b2"}},
      {"empty configbak.ini is not read", -1, "c1", "", Catalog("c1"), {"c1"}},
      {"configbak.ini without a list", -1, "c1", "x", Catalog("c1"), {"c1"}},
      {"no files", -1, nullptr, nullptr, "", {}},
      {"config.ini with an empty list", -1, "", nullptr, Catalog(""), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tp::RemoveTree(dir);
    CreateDirectoryA(dir.c_str(), nullptr);
    view = FakeCatalogView();
    ReplaceCatalogSections({});
    g_requests.clear();
    g_echoMs = c.echoMs;
    if (c.config) tp::WriteFileBytes(Config(), Catalog(c.config));
    // An empty backup text writes an empty configbak.ini, and "x" writes one whose only section is
    // not a list.
    if (c.backup) tp::WriteFileBytes(Backup(), *c.backup ? (std::string(c.backup) == "x" ? "[other]\r\nk=v\r\n" : Catalog(c.backup)) : "");
    RefreshSystemCatalog();
    EXPECT_TRUE(g_requests.empty());
    if (c.sections.empty()) {
      EXPECT_EQ(view.error, kNoListText);
      EXPECT_TRUE(view.rows.empty());
    } else {
      EXPECT_EQ(view.error, "");
      EXPECT_EQ(*CatalogSections, c.sections);
      EXPECT_EQ(view.rows.size(), c.sections.size());
    }
    // An empty configAfter leaves config.ini unchecked, because it is either absent or left as it
    // was.
    if (!c.configAfter.empty()) {
      EXPECT_EQ(tp::ReadFileBytes(Config()), c.configAfter);
    }
  }
}

TEST_F(RefreshTest, SectionListShapes) {
  struct Case {
    const char* list;
    Texts sections;
  } cases[] = {
      {"a|b|", {"a", "b"}},
      {"a||b", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    view = FakeCatalogView();
    tp::WriteFileBytes(Config(), Catalog(c.list));
    // With no network, the config.ini just written decides the rows.
    g_echoMs = -1;
    RefreshSystemCatalog();
    EXPECT_EQ(*CatalogSections, c.sections);
    ASSERT_EQ(view.rows.size(), c.sections.size());
    for (size_t i = 0; i < c.sections.size(); ++i) {
      const FakeRow& r = view.rows[i];
      EXPECT_TRUE(r.icon);
      EXPECT_EQ(r.text[4], "安装此系统");
      EXPECT_TRUE(r.styled);
      // An empty section name reads every key as the empty text.
      EXPECT_EQ(r.text[2].empty(), c.sections[i].empty());
      EXPECT_EQ(r.second[3].empty(), c.sections[i].empty());
    }
  }
}

TEST_F(RefreshTest, RowIsFilledCellByCellFromConfigIni) {
  tp::WriteFileBytes(Config(), Catalog("w7", "1"));
  g_echoMs = -1;
  RefreshSystemCatalog();
  // One row is appended, and then its cells are set one by one, each first or second line on its
  // own. The list is styled and redrawn only after the last cell.
  EXPECT_EQ(view.ops, (Texts{"clear", "append", "icon 1 1", "second 1 2", "text 1 2", "text 1 3", "second 1 3",
                             "text 1 4", "style", "redraw"}));
  const FakeRow& r = view.rows.at(0);
  EXPECT_EQ(r.text[2], "w71 旗舰版");
  EXPECT_EQ(r.second[2], "纯净安装1");
  EXPECT_EQ(r.text[3], "2015-06-01");
  EXPECT_EQ(r.second[3], "3.2GB");
}

TEST_F(RefreshTest, ErrorTextStaysAfterALaterSuccess) {
  g_echoMs = 4;
  g_bodies[kVip] = {""};
  g_bodies[kFallback] = {""};
  // Both URLs answer empty, so the first refresh fails and sets the error text.
  RefreshSystemCatalog();
  EXPECT_EQ(view.error, kNoListText);
  g_bodies[kFallback] = {Catalog("a|b")};
  // This time the fallback lists two rows, but the error text set before is not cleared.
  RefreshSystemCatalog();
  EXPECT_EQ(view.rows.size(), 2u);
  EXPECT_EQ(view.error, kNoListText);
}

void RefreshAgain() { RefreshSystemCatalog(); }

TEST_F(RefreshTest, ARefreshAskedForDuringOneIsIgnored) {
  g_echoMs = 4;
  g_bodies[kVip] = {Catalog("a|b|c")};
  view.onAppend = RefreshAgain;  // as if the button were pressed between two rows
  RefreshSystemCatalog();
  // Only two requests were made, so each nested call made from onAppend returned without fetching.
  EXPECT_EQ(g_requests, (Texts{kVip, kVip}));
  EXPECT_EQ(view.rows.size(), 3u);
  EXPECT_EQ(*CatalogSections, (Texts{"a", "b", "c"}));
  view.onAppend = nullptr;
  RefreshSystemCatalog();  // and the guard is released afterwards
  // The next refresh makes its own two vip requests, which brings the total to 4.
  EXPECT_EQ(g_requests.size(), 4u);
}

}  // namespace
