/*
 * Runs CopyCategoryFiles on scratch trees and checks the copies it leaves and what it shows.
 * RecordingProgress turns each status, bar and percent write into one line, so the tests can
 * compare the display exactly, and it can raise a StopSignal at a chosen write. The cases cover a
 * new nested target, a repeat pass, empty or missing sources, a read-only target, a stop mid-pass
 * and the wait per file.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "app/userdata/copy_pass.h"
#include "app/userdata/file_tree.h"
#include "support/test_paths.h"

namespace tp = testing_paths;

namespace {

// Records what a pass shows, one line per control write; can raise a stop at a given write.
class RecordingProgress : public CopyProgress {
 public:
  // One entry per control write, prefixed with the control's kind.
  std::vector<std::string> writes;
  StopSignal* stopAt = nullptr;
  // A 1-based write count; 0 never matches, because the size is at least 1 after a push.
  size_t stopAfterWrites = 0;

  void ShowStatus(const std::string& text) override { Record("status " + text); }
  void ShowBar(int position) override { Record("bar " + std::to_string(position)); }
  void ShowPercent(const std::string& text) override { Record("percent " + text); }

 private:
  void Record(const std::string& line) {
    writes.push_back(line);
    // The stop is raised inside the write itself, while the pass is still showing a file.
    if (stopAt && writes.size() == stopAfterWrites) stopAt->Request();
  }
};

std::string Slash(const std::string& dir) { return dir + "\\"; }

// ASSERT_TRUE in a void helper ends only Put, not the calling test.
void Put(const std::string& path, const std::string& bytes) { ASSERT_TRUE(tp::WriteFileBytes(path, bytes)) << path; }

TEST(CopyCategoryFiles, ThreeFilesShownInTurnAndCopiedIntoANewTree) {
  std::string src = tp::ScratchDir("pass_src"), dstParent = tp::ScratchDir("pass_dst");
  // Two missing levels: the pass must create the whole target path.
  std::string dst = dstParent + "\\备份资料\\我的文档";  // does not exist yet
  ASSERT_TRUE(CreateDirectoryA((src + "\\子目录").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((src + "\\empty").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((src + "\\empty\\deeper").c_str(), nullptr));
  Put(src + "\\in root.txt", "root file");
  Put(src + "\\子目录\\文件.doc", std::string("\0\1\2 binary", 10));
  Put(src + "\\.hidden", "hidden");
  // A file with kPartialSuffix is neither copied nor counted, which leaves three files: in
  // root.txt, 文件.doc and .hidden.
  Put(src + "\\子目录\\文件.doc" + kPartialSuffix, "left by a killed run");
  SetFileAttributesA((src + "\\.hidden").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

  // A stale entry checks that the pass empties the list before filling it.
  TextArray files{"stale entry of an earlier pass"};
  RecordingProgress progress;
  CopyCategoryFiles(Slash(src), Slash(dst), "当前我的文档备份", files, progress);

  ASSERT_EQ(files.size(), 3u) << "the list is emptied first and n counts this pass only";
  ASSERT_EQ(progress.writes.size(), 9u);
  // Three writes per file. The bar takes the whole-number part of the share (2/3 gives 66), while
  // the percent is rounded to two places (66.67%).
  std::vector<std::string> want = {
      "status 当前我的文档备份1/3", "bar 33",  "percent 33.33%",
      "status 当前我的文档备份2/3", "bar 66",  "percent 66.67%",
      "status 当前我的文档备份3/3", "bar 100", "percent 100.00%",
  };
  EXPECT_EQ(progress.writes, want);

  EXPECT_EQ(tp::ReadFileBytes(dst + "\\in root.txt"), "root file");
  EXPECT_EQ(tp::ReadFileBytes(dst + "\\子目录\\文件.doc"), std::string("\0\1\2 binary", 10));
  EXPECT_EQ(tp::ReadFileBytes(dst + "\\.hidden"), "hidden");
  EXPECT_FALSE(tp::FileExists(dst + "\\empty")) << "a directory without files is not reproduced";
  EXPECT_FALSE(tp::FileExists(dst + "\\子目录\\文件.doc" + kPartialSuffix));

  // Again, with the root spelt in capitals: the same targets, replaced in place.
  std::string upper = src;
  // Only ASCII letters change case. Windows paths compare case-insensitively, so this root names
  // the same files.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; });
  Put(src + "\\in root.txt", "changed since");
  RecordingProgress again;
  // The list already holds three entries from the first pass; the test expects three again, not
  // six.
  CopyCategoryFiles(Slash(upper), Slash(dst), "P", files, again);
  EXPECT_EQ(files.size(), 3u);
  EXPECT_EQ(tp::ReadFileBytes(dst + "\\in root.txt"), "changed since");
  tp::RemoveTree(src);
  tp::RemoveTree(dstParent);
}

TEST(CopyCategoryFiles, ACategoryWithoutFilesLeavesTheControlsAlone) {
  std::string src = tp::ScratchDir("pass_empty"), dstParent = tp::ScratchDir("pass_empty_dst");
  std::string dst = dstParent + "\\cat";
  ASSERT_TRUE(CreateDirectoryA((src + "\\only dirs").c_str(), nullptr));
  TextArray files{"old"};
  RecordingProgress progress;
  CopyCategoryFiles(Slash(src), Slash(dst), "P", files, progress);
  // With no files, the test expects no control writes at all, and an emptied list.
  EXPECT_TRUE(progress.writes.empty());
  EXPECT_TRUE(files.empty());
  // The target folder is not created when there is nothing to copy.
  EXPECT_FALSE(tp::FileExists(dst));

  // A source folder that does not exist also produces no writes.
  CopyCategoryFiles(Slash(src) + "missing\\", Slash(dst), "P", files, progress);
  EXPECT_TRUE(progress.writes.empty());
  tp::RemoveTree(src);
  tp::RemoveTree(dstParent);
}

TEST(CopyCategoryFiles, AReadOnlyTargetIsSkippedAndTheRestGoOn) {
  std::string src = tp::ScratchDir("pass_ro"), dst = tp::ScratchDir("pass_ro_dst");
  Put(src + "\\a.txt", "new a");
  Put(src + "\\b.txt", "new b");
  Put(dst + "\\a.txt", "old a");
  Put(dst + "\\b.txt", "old b");
  // The read-only target is left as it is; the two files still make six writes.
  SetFileAttributesA((dst + "\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  TextArray files;
  RecordingProgress progress;
  CopyCategoryFiles(Slash(src), Slash(dst), "P", files, progress);
  EXPECT_EQ(progress.writes.size(), 6u) << "the display advances for the skipped file too";
  EXPECT_EQ(tp::ReadFileBytes(dst + "\\a.txt"), "old a");
  EXPECT_EQ(tp::ReadFileBytes(dst + "\\b.txt"), "new b");
  SetFileAttributesA((dst + "\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
  tp::RemoveTree(src);
  tp::RemoveTree(dst);
}

TEST(CopyCategoryFiles, AStopEndsThePassBeforeTheNextCopy) {
  std::string src = tp::ScratchDir("pass_stop"), dst = tp::ScratchDir("pass_stop_dst");
  for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt"}) Put(src + "\\" + name, name);
  TextArray files;
  StopSignal stop;
  RecordingProgress progress;
  progress.stopAt = &stop;
  // The sixth write is the second file's last. The test expects the pass to check the signal
  // before copying that file, so only the first file is copied.
  progress.stopAfterWrites = 6;  // while the second file is shown
  CopyCategoryFiles(Slash(src), Slash(dst), "P", files, progress, &stop);
  EXPECT_EQ(progress.writes.size(), 6u) << "nothing is written after the stop";
  TextArray copied;
  // Lists every file now below the destination, to count the copies.
  ListFilesRecursive(dst, copied);
  EXPECT_EQ(copied.size(), 1u) << "only the file finished before the stop";
  tp::RemoveTree(src);
  tp::RemoveTree(dst);
}

TEST(CopyCategoryFiles, PacesEveryFile) {
  std::string src = tp::ScratchDir("pass_pace"), dst = tp::ScratchDir("pass_pace_dst");
  for (int k = 0; k < 6; ++k) Put(src + "\\f" + std::to_string(k), "x");
  TextArray files;
  RecordingProgress progress;
  DWORD t0 = GetTickCount();
  CopyCategoryFiles(Slash(src), Slash(dst), "P", files, progress);
  // Six files each wait at least kPerFileWaitMs; the 10 ms slack allows for GetTickCount's coarse
  // steps. The unsigned subtraction still holds across a tick-count wrap.
  EXPECT_GE(GetTickCount() - t0, 6u * kPerFileWaitMs - 10);
  tp::RemoveTree(src);
  tp::RemoveTree(dst);
}

}  // namespace
