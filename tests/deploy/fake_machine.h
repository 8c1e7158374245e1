// A stand-in machine for deployment tests: drive numbers by letter, a version code, a
// recording boot-menu library and message box, boot-file and boot-entry checks, and the system drive's root in a scratch
// folder. Restart requests are traced (record-only mode) into a scratch trace file; outside
// record-only mode the fake never passes them on.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "deploy/deploy_actions.h"

struct FakeMachine {
  std::map<char, std::pair<int, int>> drives;  // letter -> Ghost disk, partition
  std::string systemRoot;                      // ends with a backslash
  int versionCode = 5;
  std::vector<std::string> events;  // queries and calls, in order
  std::vector<std::string> messages;
  void (*duringBootFiles)() = nullptr;  // runs inside the first library call
  bool refuseRestart = false;           // Windows refuses every restart request
  std::vector<std::string> failingExports;  // exports that report failure (GBK names)
  std::string unwrittenBootFile;            // a boot file that did not take the library's bytes
  bool entryInPlace = true;                 // what the check after a reported entry finds
  std::vector<std::string> missingImages;   // paths that are no regular non-empty file
  bool gpt = false;                         // the system disk is partitioned GPT
  // What the volume query answers for a path: the first entry whose key begins the path, else
  // the path's drive root.
  std::map<std::string, std::string> volumePaths;
  bool folderFails = false;  // no folder can be created; each attempt is an event "folder <path>"

  static FakeMachine* current;
  void Install();
  static void Uninstall();
  // Events without the numbering queries.
  std::vector<std::string> LibraryCalls() const;
};

// Sets up a fake machine: D: is 1:2, E: is 2:1, the system drive (the scratch folder's
// letter) is 1:1, DataDirectory "D:\marvosk", section "Win7x64".
class DeployFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string CommandFile() const;
  std::string Trace() const;
  void SetSystem(int disk, int partition);

  FakeMachine machine;
  std::string scratch, tracePath;
  char systemLetter = 0;
};
