// Shared pieces of the download tests: our library installed where the client loads it,
// raw task queries, pattern files, processes.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "download/download_engine.h"
#include "download/task_records.h"
#include "support/local_server.h"

namespace dltest {

// The folder the build writes the carried files to.
std::string CarriedDir();
// Copies xldl.dll and download\MiniThunderPlatform.exe into C:\qrx (the Wine prefix's drive C).
bool InstallLibrary();

// The library's own record for a task, read through the client's loaded library.
xl::TaskInfo Query(std::int32_t handle);
// Polls every 20 ms until `done` holds or `timeoutMs` passes; returns the last record.
xl::TaskInfo WaitFor(std::int32_t handle, const std::function<bool(const xl::TaskInfo&)>& done, int timeoutMs);
bool Ended(const xl::TaskInfo& i);  // complete, failed or paused
std::string Describe(const xl::TaskInfo& i);

// A file whose every 8-byte word depends on its offset, so a misplaced piece shows.
bool WritePatternFile(const std::string& path, std::int64_t size, std::uint32_t salt);
// Empty when both files hold the same bytes, else where they first differ.
std::string Compare(const std::string& a, const std::string& b);

// Processes of that executable name whose parent is `parent`.
std::vector<DWORD> ChildProcesses(DWORD parent, const char* exeName);
// True when the process has ended (or never existed) within the time.
bool ProcessEnded(DWORD pid, int timeoutMs);
// The first byte of each ranged GET the server logged.
std::vector<long long> RangeStarts(const std::vector<std::string>& requests);

// Engine started; a scratch folder with "files" (served) and "out" (downloads).
class EngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;
  std::string Scratch(const std::string& name);
  // (Re)starts the server on files_ with extra http_server.py options.
  void Serve(std::vector<std::string> options = {});
  // A task for the server's `path`, saved as `name` in out_, started.
  std::int32_t StartDownload(const std::string& path, const std::string& name);
  std::string files_, out_, dir_;
  DownloadEngine engine_;
  std::unique_ptr<e2e::LocalServer> server_;
  int servers_ = 0;
};

}  // namespace dltest
