// Real downloads through the client and our library against a local server.
#include <atomic>
#include <set>
#include <thread>

#include "engine_fixture.h"
#include "support/local_server.h"
#include "support/test_paths.h"

namespace dltest {
namespace {

using testing_paths::FileExists;

// The int value 1,048,576 widens to 64 bits, so products like 256 * MiB stay in range.
const std::int64_t MiB = 1 << 20;

class Download : public EngineTest {};

TEST_F(Download, LargeFileArrivesByteIdenticalOverSeveralConnections) {
  Scratch("download_large");
  // The extra 12,345 bytes keep the size off a round boundary, so the last range is partial. The
  // size is 268,447,801 bytes, shown as 256.01MB below.
  const std::int64_t size = 256 * MiB + 12345;
  ASSERT_TRUE(WritePatternFile(files_ + "\\big.bin", size, 1));
  Serve();
  std::string target = out_ + "\\big.gho";
  DWORD t0 = GetTickCount();
  std::int32_t h = StartDownload("/big.bin", "big.gho");
  // Another thread queries all the time; the final name never holds less than the whole file.
  std::atomic<bool> finished{false};
  std::atomic<int> early{0}, queries{0};
  // Runs queries concurrently with the download and checks, about once a millisecond, that any
  // file under the final name already has the full size.
  std::thread poller([&] {
    while (!finished) {
      Query(h);
      ++queries;
      WIN32_FILE_ATTRIBUTE_DATA a;
      // The 64-bit size is the high word shifted left 32 bits, combined with the low word.
      if (GetFileAttributesExA(target.c_str(), GetFileExInfoStandard, &a) &&
          (static_cast<std::int64_t>(a.nFileSizeHigh) << 32 | a.nFileSizeLow) != size)
        ++early;
      Sleep(1);
    }
  });
  xl::TaskInfo info = WaitFor(h, Ended, 180000);
  // Set before join so the poller's loop ends; joining first would wait forever.
  finished = true;
  poller.join();
  DWORD ms = GetTickCount() - t0;
  ASSERT_EQ(info.status, xl::kComplete) << Describe(info);
  std::printf("[ figures  ] %lld bytes in %lu ms, %d queries meanwhile\n", static_cast<long long>(size), ms,
              queries.load());
  EXPECT_EQ(early, 0) << "the final name held an incomplete file";
  EXPECT_EQ(Compare(files_ + "\\big.bin", target), "");
  EXPECT_FALSE(FileExists(target + ".part"));
  EXPECT_FALSE(FileExists(target + ".part.info"));
  EXPECT_EQ(info.totalSize, size);
  EXPECT_EQ(info.downloaded, size);
  EXPECT_EQ(info.fraction, 1.0f);
  std::set<long long> starts;
  // Collecting range start offsets in a set counts each distinct start once, even if a range was
  // asked for again.
  for (long long s : RangeStarts(server_->Requests())) starts.insert(s);
  EXPECT_GE(starts.size(), 4u) << "several connections, each with its own range";

  std::string status, error, name, total, done, s9, s10, s11, speed, r13, r14, left;
  float percent = 0;
  std::int32_t v7, v8, v15, v16;
  engine_.QueryTaskInfo(h, status, error, name, total, done, percent, v7, v8, s9, s10, s11, speed, r13, r14, v15, v16,
                        left);
  EXPECT_EQ(status, "完成");
  EXPECT_EQ(name, "big.gho");
  EXPECT_EQ(total, "256.01MB");
  EXPECT_EQ(done, total);
  EXPECT_EQ(percent, 100.0f);
}

// Each answer carries at most 700,000 of the 7,292,705 bytes, so completing at all proves the
// client resumed repeatedly; nine requests is a loose lower bound.
TEST_F(Download, ResumesAfterDroppedConnections) {
  Scratch("download_drops");
  const std::int64_t size = 6 * MiB + 777;
  ASSERT_TRUE(WritePatternFile(files_ + "\\f.bin", size, 2));
  Serve({"--drop-after", "700000"});  // every answer breaks off after 700,000 bytes
  std::int32_t h = StartDownload("/f.bin", "f.gho");
  xl::TaskInfo info = WaitFor(h, Ended, 60000);
  ASSERT_EQ(info.status, xl::kComplete) << Describe(info);
  EXPECT_EQ(Compare(files_ + "\\f.bin", out_ + "\\f.gho"), "");
  EXPECT_GE(server_->Requests().size(), 9u);
  EXPECT_GT(info.retries, 0);
}

// Without range support the client must not split the file, so exactly one request is expected.
TEST_F(Download, ServerWithoutRangesIsReadInOneStream) {
  Scratch("download_noranges");
  const std::int64_t size = 3 * MiB + 1;
  ASSERT_TRUE(WritePatternFile(files_ + "\\n.bin", size, 4));
  Serve({"--no-ranges"});
  std::int32_t h = StartDownload("/n.bin", "n.gho");
  xl::TaskInfo info = WaitFor(h, Ended, 30000);
  ASSERT_EQ(info.status, xl::kComplete) << Describe(info);
  EXPECT_EQ(server_->Requests().size(), 1u);
  EXPECT_EQ(Compare(files_ + "\\n.bin", out_ + "\\n.gho"), "");
}

// Covers an empty body, a followed 302, a chunked body ("hell" + "o w") and a body ended by
// closing the connection. All four tasks start before any wait.
TEST_F(Download, AnswersOfOtherShapesComplete) {
  Scratch("download_shapes");
  testing_paths::WriteFileBytes(files_ + "\\empty.bin", "");
  testing_paths::WriteFileBytes(files_ + "\\small.bin", "0123456789");
  Serve();
  e2e::Route moved;
  moved.status = 302;
  moved.headers = {{"Location", "/small.bin"}};
  server_->SetRoute("/moved", moved);
  e2e::Route chunked;
  chunked.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nhell\r\n3\r\no w\r\n0\r\n\r\n";
  server_->SetRoute("/chunked", chunked);
  e2e::Route unframed;
  unframed.body = "no length, ends with the connection";
  unframed.noLength = true;
  server_->SetRoute("/unframed", unframed);
  struct Case {
    const char* path;
    const char* content;
  };
  const Case cases[] = {{"/empty.bin", ""}, {"/moved", "0123456789"}, {"/chunked", "hello w"},
                        {"/unframed", "no length, ends with the connection"}};
  std::vector<std::int32_t> handles;
  // The output name drops the path's leading slash, e.g. "/moved" gives "moved.gho".
  for (const Case& c : cases) handles.push_back(StartDownload(c.path, std::string(c.path + 1) + ".gho"));
  for (size_t i = 0; i < handles.size(); ++i) {
    xl::TaskInfo info = WaitFor(handles[i], Ended, 20000);
    EXPECT_EQ(info.status, xl::kComplete) << cases[i].path << " " << Describe(info);
    EXPECT_EQ(testing_paths::ReadFileBytes(out_ + "\\" + (cases[i].path + 1) + ".gho"), cases[i].content)
        << cases[i].path;
  }
}

// The throttled server keeps both tasks running long enough to be seen downloading at once.
TEST_F(Download, TwoTasksAtOnce) {
  Scratch("download_two");
  ASSERT_TRUE(WritePatternFile(files_ + "\\a.bin", 5 * MiB + 1, 5));
  ASSERT_TRUE(WritePatternFile(files_ + "\\b.bin", 7 * MiB + 2, 6));
  Serve({"--throttle", "1000000"});
  std::int32_t a = StartDownload("/a.bin", "a.gho"), b = StartDownload("/b.bin", "b.gho");
  bool together = false;
  WaitFor(a, [&](const xl::TaskInfo& i) {
    // together turns true only when one poll of a and a query of b both see downloading.
    together = together || (i.status == xl::kDownloading && Query(b).status == xl::kDownloading);
    return Ended(i);
  }, 60000);
  // a is queried again after its wait ends, since WaitFor's last sample is discarded here.
  xl::TaskInfo ia = Query(a), ib = WaitFor(b, Ended, 60000);
  EXPECT_TRUE(together) << "the two tasks never ran at the same time";
  ASSERT_EQ(ia.status, xl::kComplete) << Describe(ia);
  ASSERT_EQ(ib.status, xl::kComplete) << Describe(ib);
  EXPECT_EQ(Compare(files_ + "\\a.bin", out_ + "\\a.gho"), "");
  EXPECT_EQ(Compare(files_ + "\\b.bin", out_ + "\\b.gho"), "");
}

// 1024 KiB per second over 3 MiB means about 3,000 ms. The bounds are 2,600 ms, allowing for
// saved-up allowance, and 6,000 ms for slack.
TEST_F(Download, SpeedLimitHolds) {
  Scratch("download_limit");
  const std::int64_t size = 3 * MiB;
  ASSERT_TRUE(WritePatternFile(files_ + "\\l.bin", size, 7));
  Serve();
  engine_.SetSpeedLimit(1024);  // KiB per second, for all tasks together
  DWORD t0 = GetTickCount();
  std::int32_t h = StartDownload("/l.bin", "l.gho");
  xl::TaskInfo mid = WaitFor(h, [](const xl::TaskInfo& i) { return i.downloaded > MiB || Ended(i); }, 10000);
  xl::TaskInfo info = WaitFor(h, Ended, 30000);
  DWORD ms = GetTickCount() - t0;
  ASSERT_EQ(info.status, xl::kComplete) << Describe(info);
  // The limit was set in KiB but is reported in bytes: 1024 × 1024 = 1,048,576.
  EXPECT_EQ(mid.speedLimit, 1048576);
  // 3 MiB at 1 MiB/s, less the quarter second the limit may save up.
  EXPECT_GE(ms, 2600u);
  EXPECT_LE(ms, 6000u);
  EXPECT_EQ(Compare(files_ + "\\l.bin", out_ + "\\l.gho"), "");
}

// The speed is there from the first second of bytes on, over what has come so far, near the
// rate the limit lets through; not only once a couple of seconds have filled its window.
TEST_F(Download, SpeedShowsFromTheFirstSecond) {
  Scratch("download_speed");
  const std::int64_t size = 2 * MiB;
  ASSERT_TRUE(WritePatternFile(files_ + "\\s.bin", size, 8));
  Serve();
  // 524,288 bytes per second, so the first reading must fall between 131,072 and 1,048,576.
  const std::int32_t limit = 512 * 1024;
  engine_.SetSpeedLimit(limit / 1024);  // KiB per second
  std::int32_t h = StartDownload("/s.bin", "s.gho");
  DWORD firstByte = 0;
  int readings = 0, zero = 0;
  std::int32_t first = -1;
  xl::TaskInfo info = WaitFor(h, [&](const xl::TaskInfo& i) {
    if (Ended(i)) return true;
    DWORD now = GetTickCount();
    if (!firstByte && i.downloaded > 0) firstByte = now;
    // Readings count only from one second after the first byte and while bytes are still arriving,
    // so a finished task's final speed is not counted.
    if (firstByte && now - firstByte >= 1000 && i.status == xl::kDownloading && i.downloaded < size) {
      ++readings;
      if (i.speed <= 0) ++zero;
      if (first < 0) first = i.speed;
    }
    return false;
  }, 30000);
  ASSERT_EQ(info.status, xl::kComplete) << Describe(info);
  ASSERT_GT(readings, 0);
  EXPECT_EQ(zero, 0) << "of " << readings << " readings from the first second on";
  // first is the earliest such reading; later readings only count toward zero.
  EXPECT_GE(first, limit / 4) << "the first reading after a second";
  EXPECT_LE(first, limit * 2) << "the first reading after a second";
}

}  // namespace
}  // namespace dltest
