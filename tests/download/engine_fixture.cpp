/*
 * Shared helpers and the EngineTest fixture for the download tests. Once per suite the carried
 * library and its helper program are copied into C:\qrx. Each test then starts the engine, lays
 * out a scratch folder with Scratch, serves its "files" folder with Serve, and creates and starts
 * a task with StartDownload. Tasks are watched by polling their raw record with WaitFor. Pattern
 * files and Compare check the downloaded bytes, while ChildProcesses, ProcessEnded and RangeStarts
 * look at helper processes and at the server's request log.
 */
#include "engine_fixture.h"

#include <tlhelp32.h>

#include <cstring>
#include <memory>

#include "download/xl_library.h"
#include "support/local_server.h"
#include "support/test_paths.h"
#include "support/test_time.h"

namespace dltest {

std::string CarriedDir() { return testing_paths::BinDir() + "\\..\\carried"; }

// Copies a file unless an identical copy is already there (it may be in use).
static bool Place(const std::string& from, const std::string& to) {
  // FALSE lets CopyFileA overwrite an older copy. When the copy fails, for example because the
  // target is loaded by a running process, the result still counts as placed if the two files read
  // back byte for byte the same.
  if (CopyFileA(from.c_str(), to.c_str(), FALSE)) return true;
  return testing_paths::ReadFileBytes(from) == testing_paths::ReadFileBytes(to);
}

bool InstallLibrary() {
  // The result is ignored: the folders may already exist, and a real failure shows up as a failed
  // Place.
  CreateDirectoryA("C:\\qrx", nullptr);
  CreateDirectoryA("C:\\qrx\\download", nullptr);
  // && stops at the first failure, so the helper program is copied only after the library is in
  // place.
  return Place(CarriedDir() + "\\xldl.dll", "C:\\qrx\\xldl.dll") &&
         Place(CarriedDir() + "\\MiniThunderPlatform.exe", "C:\\qrx\\download\\MiniThunderPlatform.exe");
}

xl::TaskInfo Query(std::int32_t handle) {
  xl::TaskInfo info = {};
  // The call's own return value is not checked; on failure the caller gets back the zero-filled
  // record.
  xl::Call<std::int32_t>(xl::Fn::QueryTaskInfoEx, handle, &info);
  return info;
}

xl::TaskInfo WaitFor(std::int32_t handle, const std::function<bool(const xl::TaskInfo&)>& done, int timeoutMs) {
  DWORD start = GetTickCount();
  timeoutMs = testing_paths::TestTimeoutMs(timeoutMs);
  // The record is read once before the loop, so a task that has already ended returns without any
  // sleep.
  xl::TaskInfo info = Query(handle);
  while (!done(info) && GetTickCount() - start < static_cast<DWORD>(timeoutMs)) {
    Sleep(20);
    info = Query(handle);
  }
  return info;
}

std::string Describe(const xl::TaskInfo& i) {
  return "status " + std::to_string(i.status) + " error " + std::to_string(i.errorCode) + " done " +
         std::to_string(i.downloaded) + "/" + std::to_string(i.totalSize);
}

bool Ended(const xl::TaskInfo& i) {
  return i.status == xl::kComplete || i.status == xl::kFailed || i.status == xl::kPaused;
}

static std::uint64_t Word(std::uint64_t offset, std::uint32_t salt) {
  // The offset is multiplied and XORed with the salt copied into both 32-bit halves. With salt 9
  // that is 0x0000000900000009, so files written with different salts differ at every word.
  return (offset * 0x9E3779B97F4A7C15ULL) ^ (static_cast<std::uint64_t>(salt) << 32 | salt);
}

bool WritePatternFile(const std::string& path, std::int64_t size, std::uint32_t salt) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  // Data is written in 1 MiB chunks. Each chunk is filled again for its absolute offset, so word i
  // holds Word(at + i*8).
  const size_t kChunk = 1 << 20;
  auto buf = std::make_unique<std::uint64_t[]>(kChunk / 8);
  bool ok = true;
  for (std::int64_t at = 0; ok && at < size; at += kChunk) {
    for (size_t i = 0; i < kChunk / 8; ++i) buf[i] = Word(static_cast<std::uint64_t>(at) + i * 8, salt);
    // The last chunk is written only up to size. For (3<<20)+99 bytes, that is three full chunks
    // and then 99 bytes, which cuts a word in the middle.
    DWORD n = static_cast<DWORD>(std::min<std::int64_t>(kChunk, size - at)), written = 0;
    ok = WriteFile(f, buf.get(), n, &written, nullptr) && written == n;
  }
  CloseHandle(f);
  return ok;
}

std::string Compare(const std::string& a, const std::string& b) {
  HANDLE fa = CreateFileA(a.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE fb = CreateFileA(b.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  std::string why;
  if (fa == INVALID_HANDLE_VALUE || fb == INVALID_HANDLE_VALUE) {
    why = "cannot open " + std::string(fa == INVALID_HANDLE_VALUE ? a : b);
  } else {
    const DWORD kChunk = 1 << 20;
    auto ba = std::make_unique<char[]>(kChunk), bb = std::make_unique<char[]>(kChunk);
    long long at = 0;
    // The two files are read in step, 1 MiB at a time. The loop ends when both reads return 0
    // bytes, and that leaves why empty.
    for (;;) {
      DWORD na = 0, nb = 0;
      ReadFile(fa, ba.get(), kChunk, &na, nullptr);
      ReadFile(fb, bb.get(), kChunk, &nb, nullptr);
      if (na != nb || std::memcmp(ba.get(), bb.get(), na) != 0) {
        // Finds the first byte that differs. If one file is just shorter, for example 100 bytes
        // against 120, i stops at 100 and the result is "differ at byte 100".
        DWORD i = 0;
        while (i < na && i < nb && ba[i] == bb[i]) ++i;
        why = "differ at byte " + std::to_string(at + i);
        break;
      }
      if (na == 0) break;
      at += na;
    }
  }
  if (fa != INVALID_HANDLE_VALUE) CloseHandle(fa);
  if (fb != INVALID_HANDLE_VALUE) CloseHandle(fb);
  return why;
}

std::vector<DWORD> ChildProcesses(DWORD parent, const char* exeName) {
  std::vector<DWORD> out;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return out;
  // The first member of PROCESSENTRY32 is dwSize, and it must be set before Process32First is
  // called.
  PROCESSENTRY32 e = {sizeof e};
  for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e))
    if (e.th32ParentProcessID == parent && _stricmp(e.szExeFile, exeName) == 0) out.push_back(e.th32ProcessID);
  CloseHandle(snap);
  return out;
}

bool ProcessEnded(DWORD pid, int timeoutMs) {
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
  // Any failure to open the process counts as already ended, including a pid that no longer
  // exists.
  if (!h) return true;
  bool ended = WaitForSingleObject(h, static_cast<DWORD>(testing_paths::TestTimeoutMs(timeoutMs))) == WAIT_OBJECT_0;
  CloseHandle(h);
  return ended;
}

std::vector<long long> RangeStarts(const std::vector<std::string>& requests) {
  std::vector<long long> out;
  for (const std::string& r : requests) {
    size_t k = r.find("\r\nRange: bytes=");
    // 15 is the length of "\r\nRange: bytes=". atoll stops at the '-', so "Range: bytes=100-199"
    // yields 100. Only requests that start with "GET " are counted.
    if (r.rfind("GET ", 0) == 0 && k != std::string::npos) out.push_back(std::atoll(r.c_str() + k + 15));
  }
  return out;
}

// Runs once before the first test of each suite. A failure here means the library cannot be placed
// where the client loads it.
void EngineTest::SetUpTestSuite() { ASSERT_TRUE(InstallLibrary()) << "C:\\qrx not writable"; }

void EngineTest::SetUp() { ASSERT_EQ(engine_.Init(), 1) << "the engine did not start"; }

// Sets the speed limit back to 0, so a limit set by one test does not carry into the next one on
// the same engine.
void EngineTest::TearDown() { engine_.SetSpeedLimit(0); }

// Must be called before Serve and StartDownload, because both use files_ and out_.
std::string EngineTest::Scratch(const std::string& name) {
  dir_ = testing_paths::ScratchDir(name);
  files_ = dir_ + "\\files";
  out_ = dir_ + "\\out";
  CreateDirectoryA(files_.c_str(), nullptr);
  CreateDirectoryA(out_.c_str(), nullptr);
  return dir_;
}

void EngineTest::Serve(std::vector<std::string> options) {
  // files_ goes first, so every server publishes the test's "files" folder.
  options.insert(options.begin(), {"--files", files_});
  // Ends the old server before the new one starts.
  server_.reset();
  // Each server keeps its port file, routes and log in a folder of its own, so that ending one
  // can never reach the next.
  std::string own = dir_ + "\\server" + std::to_string(++servers_);
  CreateDirectoryA(own.c_str(), nullptr);
  server_ = std::make_unique<e2e::LocalServer>(own);
  ASSERT_TRUE(server_->Start(options));
}

std::int32_t EngineTest::StartDownload(const std::string& path, const std::string& name) {
  std::int32_t h = engine_.CreateTask(server_->Url(path), name, out_, "", "", 1, 1);
  // EXPECT rather than ASSERT: the handle is returned even when creating or starting the task
  // fails, and the caller's later checks report the failure.
  EXPECT_GT(h, 0);
  EXPECT_EQ(engine_.StartTask(h), 1);
  return h;
}

}  // namespace dltest
