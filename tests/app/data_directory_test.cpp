// The choice of the data directory over a table of drive situations.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <set>
#include <vector>

#include "app/startup.h"

namespace {

// A fake machine: the probes answer from entries and freeKiB, and created records each folder the
// code asks for, in order.
struct Machine {
  std::set<std::string> entries;     // existing paths ("F:\marvosk")
  std::map<char, long long> freeKiB;  // drives that answer; others give -1
  std::vector<std::string> created;
};

// The lambdas keep a reference to m, so m must outlive the probe.
DriveProbe ProbeOf(Machine& m) {
  DriveProbe p;
  p.exists = [&m](const std::string& path) { return m.entries.count(path) > 0; };
  p.freeKiB = [&m](char l) { return m.freeKiB.count(l) ? m.freeKiB.at(l) : -1LL; };
  p.createFolder = [&m](const std::string& path) { m.created.push_back(path); };
  return p;
}

// One GiB counted in KiB, so the 5 GiB threshold is 5 × 1,048,576 = 5,242,880 KiB.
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
  // Each case starts from a fresh Machine, so created holds only that case's folders.
  for (const Case& c : cases) {
    Machine m{c.entries, c.freeKiB, {}};
    EXPECT_EQ(ChooseDataDirectory(ProbeOf(m)), c.expected) << c.what;
    if (c.created) {
      // A qualifying drive gets the folder and then its subfolder, in that order.
      std::vector<std::string> want = {c.expected, c.expected + "\\备份资料"};
      EXPECT_EQ(m.created, want) << c.what;
    } else {
      EXPECT_TRUE(m.created.empty()) << c.what;
    }
  }
}

// SetErrorMode returns the previous mode, so setting 0 and then putting the old value back reads
// the mode without changing it.
UINT CurrentErrorMode() {
  UINT mode = SetErrorMode(0);
  SetErrorMode(mode);
  return mode;
}

TEST(ChooseDataDirectory, EveryDriveProbeRunsWithCriticalErrorsFailed) {
  // No drive has the folder or room, so both passes probe every letter; then the same with
  // a drive that qualifies, so the folders are created too.
  for (bool withRoom : {false, true}) {
    Machine m;
    if (withRoom) m.freeKiB['K'] = 6 * GiB;
    DriveProbe inner = ProbeOf(m);
    std::vector<UINT> seen;
    DriveProbe p;
    p.exists = [&](const std::string& path) { seen.push_back(CurrentErrorMode()); return inner.exists(path); };
    p.freeKiB = [&](char l) { seen.push_back(CurrentErrorMode()); return inner.freeKiB(l); };
    p.createFolder = [&](const std::string& path) { seen.push_back(CurrentErrorMode()); inner.createFolder(path); };

    // The caller's own flag must survive every probe and be restored afterwards.
    const UINT callers = SEM_NOOPENFILEERRORBOX;
    SetErrorMode(callers);
    ChooseDataDirectory(p);
    EXPECT_EQ(CurrentErrorMode(), callers) << "the caller's mode is put back";
    // Left at 0 so that later tests start from a neutral mode.
    SetErrorMode(0);

    // Drives D to Z are 23 letters, so two full passes make 46 probes. With room on K, the second
    // pass stops after the 8 letters D to K, and the two folder creations follow.
    EXPECT_EQ(seen.size(), withRoom ? 23u + 8u + 2u : 46u);
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_TRUE(seen[i] & SEM_FAILCRITICALERRORS) << "probe " << i;
      EXPECT_TRUE(seen[i] & SEM_NOOPENFILEERRORBOX) << "probe " << i << " keeps the caller's other flags";
    }
  }
}

}  // namespace
