#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <thread>

#include "app/userdata/file_tree.h"
#include "support/local_server.h"
#include "support/test_paths.h"

namespace tp = testing_paths;

namespace {

void MakeDirs(const std::string& root, std::initializer_list<const char*> dirs) {
  for (const char* d : dirs) ASSERT_TRUE(CreateDirectoryA((root + "\\" + d).c_str(), nullptr)) << d;
}
void MakeFiles(const std::string& root, std::initializer_list<const char*> files) {
  for (const char* f : files) ASSERT_TRUE(tp::WriteFileBytes(root + "\\" + f, std::string("data of ") + f)) << f;
}

// Depth of a path below the root (number of backslashes after it).
int Depth(const std::string& path, const std::string& root) {
  return static_cast<int>(std::count(path.begin() + root.size(), path.end(), '\\'));
}

TEST(ListFilesRecursive, BreadthFirstWithEveryFileOfADirectoryTogether) {
  std::string root = tp::ScratchDir("list_bfs");
  MakeDirs(root, {"d1", "d2", "d1\\e", "d1\\e\\f", "empty", "empty\\deeper"});
  MakeFiles(root, {"a.txt", "b.txt", "d1\\c.txt", "d1\\c2.txt", "d1\\e\\x.txt", "d1\\e\\f\\y.txt", "d2\\g.txt",
                   "d2\\中文名.txt", ".dotfile"});
  SetFileAttributesA((root + "\\b.txt").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  SetFileAttributesA((root + "\\d1\\c2.txt").c_str(), FILE_ATTRIBUTE_READONLY);

  TextArray files{"kept from before"};
  ListFilesRecursive(root, files);  // root without a trailing backslash
  ASSERT_EQ(files.size(), 10u);
  EXPECT_EQ(files[0], "kept from before");
  files.erase(files.begin());

  TextArray sorted = files;
  std::sort(sorted.begin(), sorted.end());
  TextArray want;
  for (const char* f : {"a.txt", "b.txt", "d1\\c.txt", "d1\\c2.txt", "d1\\e\\x.txt", "d1\\e\\f\\y.txt", "d2\\g.txt",
                        "d2\\中文名.txt", ".dotfile"})
    want.push_back(root + "\\" + f);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(sorted, want);

  // Levels never go back up, and the files of one directory sit together.
  for (size_t k = 1; k < files.size(); ++k) EXPECT_LE(Depth(files[k - 1], root), Depth(files[k], root)) << files[k];
  auto dirOf = [](const std::string& p) { return p.substr(0, p.rfind('\\')); };
  for (size_t k = 2; k < files.size(); ++k) {
    if (dirOf(files[k]) == dirOf(files[k - 2])) {
      EXPECT_EQ(dirOf(files[k - 1]), dirOf(files[k])) << files[k];
    }
  }
  tp::RemoveTree(root);
}

TEST(ListFilesRecursive, MissingRootAndDirectoryEndingInATrailByteLikeABackslash) {
  std::string scratch = tp::ScratchDir("list_gbk");
  TextArray files;
  ListFilesRecursive(scratch + "\\nothing here", files);
  EXPECT_TRUE(files.empty());

  // 運 is DF 5C: its last byte is a backslash, its last character is not.
  std::string root = scratch + "\\運";
  ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
  MakeFiles(root, {"inside.txt"});
  ListFilesRecursive(root, files);
  ASSERT_EQ(files, TextArray{root + "\\inside.txt"});
  tp::RemoveTree(scratch);
}

TEST(ListFilesRecursive, ALinkBackToAnAncestorIsNeitherWalkedNorRemovedThrough) {
  std::string root = tp::ScratchDir("list_loop");
  MakeDirs(root, {"sub"});
  MakeFiles(root, {"outside.txt", "sub\\f.txt"});
  // A Linux symbolic link, which Wine shows as a reparse point. ScratchDir is "Z:" + the Linux path.
  std::string link = root + "\\sub\\loop", unixLink = link.substr(2);
  std::replace(unixLink.begin(), unixLink.end(), '\\', '/');
  if (e2e::RunUnix("/bin/ln -s .. " + unixLink) != 0 || !tp::FileExists(link))
    GTEST_SKIP() << "no symbolic link could be made here";

  TextArray files;
  ListFilesRecursive(root, files);
  EXPECT_EQ(files, (TextArray{root + "\\outside.txt", root + "\\sub\\f.txt"}));

  RemoveDirectoryTree(root + "\\sub");
  EXPECT_TRUE(tp::FileExists(root + "\\outside.txt")) << "nothing is removed through the link";
  EXPECT_FALSE(tp::FileExists(root + "\\sub\\f.txt"));
  // Wine cannot remove a link to a directory; take it away from the Linux side.
  e2e::RunUnix("/bin/rm -f " + unixLink);
  tp::RemoveTree(root);
}

TEST(ListFilesRecursive, StopsWhenAsked) {
  std::string root = tp::ScratchDir("list_stop");
  MakeDirs(root, {"d"});
  MakeFiles(root, {"d\\a.txt"});
  StopSignal stop;
  stop.Request();
  TextArray files;
  ListFilesRecursive(root, files, &stop);
  EXPECT_TRUE(files.empty());
  tp::RemoveTree(root);
}

TEST(CreateDirectoryTree, ResultsAndTrailingBackslash) {
  std::string root = tp::ScratchDir("mkdir");
  struct Case { std::string path; int result; std::string after; bool exists; } cases[] = {
      {"", -1, "", false},
      {"  　 ", -1, "  　 ", false},
      {root, 0, root + "\\", true},                                // existing, without a backslash
      {root + "\\", 0, root + "\\", true},                         // existing, with one
      {root + "\\new1\\new2", 1, root + "\\new1\\new2\\", true},   // two new levels
      {root + "\\new1\\new2\\", 0, root + "\\new1\\new2\\", true},
      {root + "\\x\\\\y\\", 1, root + "\\x\\\\y\\", true},         // a doubled backslash adds no level
      {root + "\\運", 1, root + "\\運\\", true},
  };
  for (Case& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(CreateDirectoryTree(path), c.result) << c.path;
    EXPECT_EQ(path, c.after) << c.path;
    if (c.exists) {
      EXPECT_TRUE(DirectoryExists(c.after)) << c.after;
    }
  }
  tp::RemoveTree(root);
}

TEST(CreateDirectoryTree, FailureAtTheThirdNewLevelRemovesOnlyWhatThisCallMade) {
  std::string root = tp::ScratchDir("mkdir_fail");
  MakeDirs(root, {"old"});
  MakeFiles(root, {"old\\keep.txt"});
  std::string first = root + "\\old\\n1";
  // n1 and n2 are new; the third new level has a name the system refuses.
  std::string failing = first + "\\n2\\bad|name\\n4";
  std::string v = failing + "\\";
  EXPECT_EQ(CreateDirectoryTree(v), -1);
  EXPECT_EQ(v, failing);
  EXPECT_FALSE(tp::FileExists(first)) << "the first new level goes, with the second inside it";
  EXPECT_TRUE(tp::FileExists(root + "\\old\\keep.txt")) << "levels that existed stay";

  // A file where a level should be: nothing was created, so nothing is removed.
  MakeFiles(root, {"old\\file"});
  std::string blocked = root + "\\old\\file\\sub";
  EXPECT_EQ(CreateDirectoryTree(blocked), -1);
  EXPECT_TRUE(tp::FileExists(root + "\\old\\file"));
  tp::RemoveTree(root);
}

TEST(CreateDirectoryTree, NetworkAndLongPathPrefixesStayIntact) {
  // Run from C:\ so that a path bent onto the current drive would show up there.
  char before[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  struct Case {
    std::string path;
    const char* bent;  // where a dropped prefix would have put it
  } shares[] = {
      {"\\\\server.invalid\\share\\a\\b", "C:\\server.invalid"},
      {"\\\\?\\UNC\\server.invalid\\share\\a\\b", "C:\\UNC"},
      {"\\\\server.invalid\\share", "C:\\server.invalid"},
  };
  for (Case& c : shares) {
    std::string path = c.path;
    EXPECT_EQ(CreateDirectoryTree(path), -1) << c.path;
    EXPECT_EQ(path, c.path) << "the share is kept, and no backslash is added";
    EXPECT_FALSE(tp::FileExists(c.bent)) << c.path;
    tp::RemoveTree(c.bent);
  }
  SetCurrentDirectoryA(before);

  // A long-path prefix before a local drive: the levels are made where the path says.
  // The prefix turns off the system's path clean-up, so the folder is given without "..".
  char full[MAX_PATH] = {};
  GetFullPathNameA(tp::ScratchDir("mkdir_prefix").c_str(), MAX_PATH, full, nullptr);
  std::string root = full;
  std::string path = "\\\\?\\" + root + "\\n1\\n2";
  EXPECT_EQ(CreateDirectoryTree(path), 1);
  EXPECT_EQ(path, "\\\\?\\" + root + "\\n1\\n2\\");
  EXPECT_TRUE(DirectoryExists(root + "\\n1\\n2"));
  tp::RemoveTree(root);
}

}  // namespace

namespace {

std::string Pattern(size_t size, char first) {
  std::string s(size, '\0');
  for (size_t k = 0; k < size; ++k) s[k] = static_cast<char>(first + k * 7 + (k >> 12));
  return s;
}

FILETIME LastWrite(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

TEST(CopyFileOverwrite, CopiesReplacesAndRefuses) {
  std::string dir = tp::ScratchDir("copy_file");
  std::string src = dir + "\\源文件.bin", dst = dir + "\\目标.bin";
  std::string bytes = Pattern(3 * 1024 * 1024 + 17, 'a');  // more than one chunk
  ASSERT_TRUE(tp::WriteFileBytes(src, bytes));

  EXPECT_TRUE(CopyFileOverwrite(src, dst));
  EXPECT_EQ(tp::ReadFileBytes(dst), bytes);
  FILETIME a = LastWrite(src), b = LastWrite(dst);
  EXPECT_EQ(CompareFileTime(&a, &b), 0) << "the last-write time travels with the copy";
  EXPECT_FALSE(tp::FileExists(dst + kPartialSuffix));

  ASSERT_TRUE(tp::WriteFileBytes(dst, "older and shorter"));
  ASSERT_TRUE(tp::WriteFileBytes(dst + kPartialSuffix, "left over by a killed run"));
  EXPECT_TRUE(CopyFileOverwrite(src, dst));
  EXPECT_EQ(tp::ReadFileBytes(dst), bytes);
  EXPECT_FALSE(tp::FileExists(dst + kPartialSuffix));

  ASSERT_TRUE(tp::WriteFileBytes(dst, "existing"));
  EXPECT_FALSE(CopyFileOverwrite(src, dst, true));
  EXPECT_EQ(tp::ReadFileBytes(dst), "existing");

  SetFileAttributesA(dst.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(CopyFileOverwrite(src, dst)) << "a read-only target is never replaced";
  SetFileAttributesA(dst.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(tp::ReadFileBytes(dst), "existing");

  ASSERT_TRUE(CreateDirectoryA((dir + "\\adir").c_str(), nullptr));
  EXPECT_FALSE(CopyFileOverwrite(src, dir + "\\adir"));
  EXPECT_FALSE(CopyFileOverwrite(dir + "\\missing", dir + "\\m2"));
  EXPECT_FALSE(CopyFileOverwrite(src, dir + "\\no such dir\\x.bin"));
  EXPECT_FALSE(tp::FileExists(dir + "\\m2"));

  // The source's read-only attribute comes along, as with the system's copy.
  std::string ro = dir + "\\ro.txt";
  ASSERT_TRUE(tp::WriteFileBytes(ro, "r"));
  SetFileAttributesA(ro.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(CopyFileOverwrite(ro, dir + "\\ro copy.txt"));
  EXPECT_TRUE(GetFileAttributesA((dir + "\\ro copy.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
  tp::RemoveTree(dir);
}

TEST(CopyFileOverwrite, StoppedHalfWayLeavesTheOldTargetAndNoPartialFile) {
  std::string dir = tp::ScratchDir("copy_stop");
  std::string src = dir + "\\big.bin", dst = dir + "\\big copy.bin";
  ASSERT_TRUE(tp::WriteFileBytes(src, Pattern(128u << 20, 'q')));
  ASSERT_TRUE(tp::WriteFileBytes(dst, "the earlier backup"));
  std::string partial = dst + kPartialSuffix;

  StopSignal stop;
  std::thread stopper([&] {
    // Raise the stop once the copy is under way.
    for (int k = 0; k < 2000 && !tp::FileExists(partial); ++k) Sleep(1);
    stop.Request();
  });
  DWORD t0 = GetTickCount();
  bool copied = CopyFileOverwrite(src, dst, false, &stop);
  DWORD took = GetTickCount() - t0;
  stopper.join();
  EXPECT_FALSE(copied);
  EXPECT_FALSE(tp::FileExists(partial));
  EXPECT_EQ(tp::ReadFileBytes(dst), "the earlier backup");
  EXPECT_LT(took, 5000u);

  // A stop raised before the copy copies nothing and leaves no new target.
  std::string fresh = dir + "\\fresh.bin";
  EXPECT_FALSE(CopyFileOverwrite(src, fresh, false, &stop));
  EXPECT_FALSE(tp::FileExists(fresh));
  EXPECT_FALSE(tp::FileExists(fresh + kPartialSuffix));
  tp::RemoveTree(dir);
}

}  // namespace
