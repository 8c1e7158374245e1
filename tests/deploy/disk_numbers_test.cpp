#include <gtest/gtest.h>

#include <string>

#include "app/system_paths.h"
#include "deploy/disk_numbers.h"

namespace {

// The test prefix has C: (its drive_c) and D: (a folder in the prefix); Wine numbers their
// volumes 0:1 and 0:2, so Ghost sees 1:1 and 1:2.
TEST(DiskNumbers, DrivesOfTheTestPrefixAndUnreadableOnes) {
  struct Case { const char* drive; int disk, partition; const char* left; } cases[] = {
      {"C:\\", 1, 1, "C:"},
      {"D:\\marvosk", 1, 2, "D:"},
      {"Q:\\", -1, -1, "Q:"},  // no volume behind the letter
      {"\\img\\sys.gho", -1, -1, "\\:"},  // no drive letter at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive);
    std::string forDisk = c.drive, forPartition = c.drive;
    EXPECT_EQ(GetGhostDiskNumber(forDisk), c.disk);
    EXPECT_EQ(GetPartitionNumber(forPartition), c.partition);
    EXPECT_EQ(forDisk, c.left);
    EXPECT_EQ(forPartition, c.left);
  }
}

TEST(DiskNumbers, SystemDriveRootIsTheWindowsDirectorysDrive) { EXPECT_EQ(GetSystemDriveRoot(), "C:\\"); }

// GetVersion keeps the major version in its low byte and the minor in the next one.
unsigned long VersionValue(unsigned major, unsigned minor) { return 0x1DB10000ul | (minor << 8) | major; }

TEST(WindowsVersionCode, KnownVersionsAndTheRest) {
  struct Case { unsigned major, minor; int code; } cases[] = {
      {5, 0, 1}, {5, 1, 2}, {5, 2, 3}, {6, 0, 4}, {6, 1, 5}, {6, 2, 6},
      {6, 3, -1}, {10, 0, -1}, {4, 0, -1}, {5, 3, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowsVersionCodeOf(VersionValue(c.major, c.minor)), c.code) << c.major << "." << c.minor;
  }
}

}  // namespace
