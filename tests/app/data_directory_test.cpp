// The choice of the data directory over a table of drive situations.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "app/startup.h"

namespace {

struct Machine {
  std::set<std::string> entries;     // existing paths ("F:\marvosk")
  std::map<char, long long> freeKiB;  // drives that answer; others give -1
  std::vector<std::string> created;
};

DriveProbe ProbeOf(Machine& m) {
  DriveProbe p;
  p.exists = [&m](const std::string& path) { return m.entries.count(path) > 0; };
  p.freeKiB = [&m](char l) { return m.freeKiB.count(l) ? m.freeKiB.at(l) : -1LL; };
  p.createFolder = [&m](const std::string& path) { m.created.push_back(path); };
  return p;
}

const long long GiB = 1048576;

TEST(ChooseDataDirectory, TableOfDriveSituations) {
  struct Case {
    const char* what;
    std::set<std::string> entries;
    std::map<char, long long> freeKiB;
    std::string expected;
    bool created;
  } cases[] = {
      {"an existing folder wins over free space", {"F:\\marvosk"}, {{'D', 20 * GiB}, {'F', 0}}, "F:\\marvosk", false},
      {"the first drive with 5 GiB", {}, {{'D', 49 * GiB / 10}, {'E', 6 * GiB}}, "E:\\marvosk", true},
      {"exactly 5,242,880 KiB qualifies", {}, {{'D', 5242880}}, "D:\\marvosk", true},
      {"5,242,879 KiB does not", {}, {{'D', 5242879}}, "D:\\marvosk", false},
      {"a file named marvosk counts", {"G:\\marvosk"}, {{'D', 100 * GiB}}, "G:\\marvosk", false},
      {"drive C is never a candidate", {"C:\\marvosk"}, {{'C', 100 * GiB}}, "D:\\marvosk", false},
      {"the last letter can win", {}, {{'Z', 8 * GiB}}, "Z:\\marvosk", true},
      {"a drive too large for a 32-bit count still qualifies", {}, {{'H', 3LL * 1024 * GiB}}, "H:\\marvosk", true},
  };
  for (const Case& c : cases) {
    Machine m{c.entries, c.freeKiB, {}};
    EXPECT_EQ(ChooseDataDirectory(ProbeOf(m)), c.expected) << c.what;
    if (c.created) {
      std::vector<std::string> want = {c.expected, c.expected + "\\备份资料"};
      EXPECT_EQ(m.created, want) << c.what;
    } else {
      EXPECT_TRUE(m.created.empty()) << c.what;
    }
  }
}

}  // namespace
