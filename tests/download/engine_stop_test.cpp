// Stopping never waits for a name lookup: nothing can interrupt getaddrinfo.
#include <winsock2.h>
#include <windows.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "download/task_records.h"
#include "support/test_paths.h"
#include "xldl/engine.h"
#include "xldl/net_connection.h"
#include "xldl/task.h"

namespace {

// A lookup that takes longer than any stop may wait.
int WSAAPI SlowLookup(const char*, const char*, const addrinfo*, addrinfo** out) {
  Sleep(6000);
  *out = nullptr;
  return WSAHOST_NOT_FOUND;
}

struct ResolverRestored {
  ~ResolverRestored() { xldl::SetResolverForTesting(nullptr); }
};

DWORD Since(DWORD t0) { return GetTickCount() - t0; }

TEST(EngineStop, StopDuringASlowNameLookupReturnsWithinTheBound) {
  ResolverRestored restore;
  xldl::SetResolverForTesting(SlowLookup);
  ASSERT_TRUE(xldl::StartNetworking());

  // One connection: its stop event ends the wait for the lookup.
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  {
    xldl::NetConnection conn(stop, 30000);
    std::thread stopper([stop] {
      Sleep(200);
      SetEvent(stop);
    });
    DWORD t0 = GetTickCount();
    EXPECT_EQ(conn.Open("slow.invalid", 80, false), xldl::NetResult::Stopped);
    EXPECT_LT(Since(t0), 1000u);
    stopper.join();
  }
  CloseHandle(stop);

  // A whole task, stopped the way the exit path stops it (a forced stop waits for the end).
  std::string dir = testing_paths::ScratchDir("engine_slow_lookup");
  xldl::TaskSetup setup;
  setup.url = L"http://slow.invalid/f.bin";
  setup.fileName = L"f.gho";
  setup.saveDirectory = std::wstring(dir.begin(), dir.end());
  auto task = std::make_shared<xldl::Task>(xldl::Engine::Get(), setup);
  ASSERT_TRUE(task->Start());
  Sleep(300);  // well inside the lookup
  DWORD t0 = GetTickCount();
  EXPECT_TRUE(task->Stop(xldl::Task::StopKind::Pause, true));
  EXPECT_LT(Since(t0), 3000u) << "a stop waited for the name lookup";
  xl::TaskInfo info;
  task->Snapshot(info);
  EXPECT_EQ(info.status, xl::kPaused);
  EXPECT_FALSE(testing_paths::FileExists(dir + "\\f.gho"));
  // And it starts again at once, the old lookup still running.
  EXPECT_TRUE(task->Start());
  EXPECT_TRUE(task->Stop(xldl::Task::StopKind::Pause, true));
}

}  // namespace
