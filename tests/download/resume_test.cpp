// Stopping and starting again, and what happens to bytes on disk that no longer fit the file.
#include "engine_fixture.h"
#include "support/test_paths.h"

namespace dltest {
namespace {

using testing_paths::FileExists;

// One MiB is 1048576 bytes, the threshold each partial download waits for.
const std::int64_t MiB = 1 << 20;

// StopPartWay leaves a partial download and its .part.info file on disk with no task attached, for
// a later task to find.
class Resume : public EngineTest {
 protected:
  // Starts a download of files_\\name.bin at 1 MB/s per connection and stops it after 1 MiB.
  void StopPartWay(const std::string& name) {
    Serve({"--throttle", "1000000"});
    std::int32_t h = StartDownload("/" + name + ".bin", name + ".gho");
    // The Ended check keeps the wait from running out its 30 s if the download stops or finishes
    // before reaching 1 MiB.
    WaitFor(h, [](const xl::TaskInfo& i) { return i.downloaded >= MiB || Ended(i); }, 30000);
    ASSERT_EQ(engine_.ForceStopTask(h), 1);
    ASSERT_EQ(Query(h).status, xl::kPaused);
    // The task is gone but its partial files stay, which is what the refit test needs.
    engine_.DeleteTask(h);
    ASSERT_TRUE(FileExists(out_ + "\\" + name + ".gho.part.info"));
  }
};

TEST_F(Resume, StopAndStartResumeFromWhatIsOnDisk) {
  Scratch("download_resume");
  // 8 MiB + 5 is 8388613 bytes, so the size is not a whole number of MiB.
  const std::int64_t size = 8 * MiB + 5;
  ASSERT_TRUE(WritePatternFile(files_ + "\\r.bin", size, 3));
  Serve({"--throttle", "1000000"});
  std::string target = out_ + "\\r.gho";
  std::int32_t h = StartDownload("/r.bin", "r.gho");
  // Still downloading at 2 MiB or more means the stop below lands mid-transfer.
  xl::TaskInfo info = WaitFor(h, [](const xl::TaskInfo& i) { return i.downloaded >= 2 * MiB || Ended(i); }, 30000);
  ASSERT_EQ(info.status, xl::kDownloading) << Describe(info);

  EXPECT_EQ(engine_.StopTask(h), 1);
  info = WaitFor(h, Ended, 10000);
  ASSERT_EQ(info.status, xl::kPaused) << Describe(info);
  // kept is the byte count at the pause, and it must hold steady for the next 300 ms.
  std::int64_t kept = info.downloaded;
  Sleep(300);
  EXPECT_EQ(Query(h).downloaded, kept) << "a stopped task goes on downloading";
  EXPECT_FALSE(FileExists(target));
  EXPECT_TRUE(FileExists(target + ".part"));
  EXPECT_TRUE(FileExists(target + ".part.info"));

  ASSERT_EQ(engine_.StartTask(h), 1);
  info = WaitFor(h, Ended, 60000);
  ASSERT_EQ(info.status, xl::kComplete) << Describe(info);
  EXPECT_EQ(info.resumedFrom, kept);
  // For example, with kept at 2 MiB, the run must receive 6 MiB + 5 bytes and no more.
  EXPECT_EQ(info.receivedThisRun, size - kept) << "bytes already on disk were fetched again";
  EXPECT_EQ(Compare(files_ + "\\r.bin", target), "");

  // A forced stop, the task deleted, a new task for the same file: it carries on from disk.
  std::int32_t a = StartDownload("/r.bin", "s.gho");
  info = WaitFor(a, [](const xl::TaskInfo& i) { return i.downloaded >= 2 * MiB || Ended(i); }, 30000);
  EXPECT_EQ(engine_.ForceStopTask(a), 1);
  // Queried at once with no wait, because a forced stop has already paused the task when it
  // returns.
  info = Query(a);
  EXPECT_EQ(info.status, xl::kPaused) << "a forced stop has ended when it returns";
  kept = info.downloaded;
  EXPECT_EQ(engine_.DeleteTask(a), 1);
  EXPECT_EQ(Query(a).status, xl::kNoItem);
  // A new handle for the same target name finds s.gho.part and resumes from kept.
  std::int32_t b = StartDownload("/r.bin", "s.gho");
  info = WaitFor(b, Ended, 60000);
  ASSERT_EQ(info.status, xl::kComplete) << Describe(info);
  EXPECT_EQ(info.resumedFrom, kept);
  EXPECT_EQ(Compare(files_ + "\\r.bin", out_ + "\\s.gho"), "");
}

TEST_F(Resume, BytesThatNoLongerFitAreFetchedAgain) {
  Scratch("download_refit");
  ASSERT_TRUE(WritePatternFile(files_ + "\\c.bin", 6 * MiB, 20));
  ASSERT_TRUE(WritePatternFile(files_ + "\\n.bin", 6 * MiB + 3, 21));
  StopPartWay("c");
  StopPartWay("n");
  // One file changed size on the server; another server has the other file but no ranges.
  ASSERT_TRUE(WritePatternFile(files_ + "\\c.bin", 5 * MiB + 3, 22));
  // This server is not throttled, so both downloads finish within the 30 s waits.
  Serve();
  e2e::LocalServer plain(testing_paths::ScratchDir("download_refit_plain"));
  ASSERT_TRUE(plain.Start({"--files", files_, "--no-ranges"}));
  std::int32_t c = StartDownload("/c.bin", "c.gho");
  // n is created directly against the range-less server, because StartDownload targets the
  // fixture's own server.
  std::int32_t n = engine_.CreateTask(plain.Url("/n.bin"), "n.gho", out_);
  ASSERT_EQ(engine_.StartTask(n), 1);
  for (std::int32_t h : {c, n}) {
    xl::TaskInfo info = WaitFor(h, Ended, 30000);
    EXPECT_EQ(info.status, xl::kComplete) << Describe(info);
    EXPECT_EQ(info.resumedFrom, 0) << "the bytes on disk were dropped";
  }
  EXPECT_EQ(Compare(files_ + "\\c.bin", out_ + "\\c.gho"), "");
  EXPECT_EQ(Compare(files_ + "\\n.bin", out_ + "\\n.gho"), "");
  // Finishing a download removes its .part.info file.
  EXPECT_FALSE(FileExists(out_ + "\\n.gho.part.info"));
}

}  // namespace
}  // namespace dltest
