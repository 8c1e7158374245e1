// The engine's helper process, the engine's shut-down, and a missing library or function.
#include "engine_fixture.h"
#include "support/app_driver.h"
#include "support/local_server.h"
#include "support/test_paths.h"

namespace dltest {
namespace {

const char kHelper[] = "MiniThunderPlatform.exe";

// This child program is what the EngineChild tests start.
std::string ChildExe() { return testing_paths::BinDir() + "\\download_child.exe"; }

DWORD WaitForHelperOf(DWORD parent, int timeoutMs) {
  std::vector<DWORD> found;
  // WaitUntil's result is ignored: found holds the last scan, so 0 means no helper appeared in
  // time.
  e2e::WaitUntil([&] { return !(found = ChildProcesses(parent, kHelper)).empty(); }, timeoutMs);
  return found.empty() ? 0 : found[0];
}

class EngineProcess : public EngineTest {
 protected:
  // A task that runs for a few seconds against a throttled server.
  std::int32_t StartSlowTask(const std::string& scratch) {
    Scratch(scratch);
    // 4 MiB behind a throttled server keeps the task running long enough to be stopped in the
    // middle.
    EXPECT_TRUE(WritePatternFile(files_ + "\\slow.bin", 4 << 20, 9));
    Serve({"--throttle", "1000000"});
    std::int32_t h = StartDownload("/slow.bin", "slow.gho");
    // Waits until bytes have arrived, or the task has ended, so the stop that follows hits a task
    // that is partly downloaded.
    WaitFor(h, [](const xl::TaskInfo& i) { return i.downloaded > 0 || Ended(i); }, 10000);
    return h;
  }
};

TEST_F(EngineProcess, HelperStartsWithInitAndEndsWithUnInit) {
  // SetUp's Init has already run, so the helper should appear as a child of this test process.
  DWORD helper = WaitForHelperOf(GetCurrentProcessId(), 5000);
  ASSERT_NE(helper, 0u) << "Init started no helper process";
  EXPECT_EQ(engine_.Init(), 1) << "a second Init keeps the running helper";
  // The count shows that the second Init did not start another helper.
  EXPECT_EQ(ChildProcesses(GetCurrentProcessId(), kHelper).size(), 1u);
  EXPECT_EQ(engine_.UnInit(), 1);
  EXPECT_TRUE(ProcessEnded(helper, 5000)) << "UnInit left the helper running";
  EXPECT_EQ(engine_.StartTask(1), 0) << "no task starts while the engine is down";
  EXPECT_EQ(engine_.UnInit(), 1) << "a second UnInit is harmless";
  // Starts the engine again, so the test ends with the engine up, as the other tests expect.
  ASSERT_EQ(engine_.Init(), 1);
  EXPECT_NE(WaitForHelperOf(GetCurrentProcessId(), 5000), 0u);
}

TEST_F(EngineProcess, UnInitCancelsARunningTaskWhichLaterResumes) {
  std::int32_t h = StartSlowTask("engine_uninit");
  EXPECT_EQ(engine_.UnInit(), 1);
  xl::TaskInfo info = Query(h);
  EXPECT_EQ(info.status, xl::kFailed);
  EXPECT_EQ(info.errorCode, xl::kErrCancelled);
  // The cancel left no file under the final name.
  EXPECT_FALSE(testing_paths::FileExists(out_ + "\\slow.gho"));
  ASSERT_EQ(engine_.Init(), 1);
  ASSERT_EQ(engine_.StartTask(h), 1);
  // The restart must continue from the bytes already kept (resumedFrom > 0) and still produce an
  // exact copy.
  info = WaitFor(h, Ended, 60000);
  EXPECT_EQ(info.status, xl::kComplete);
  EXPECT_GT(info.resumedFrom, 0);
  EXPECT_EQ(Compare(files_ + "\\slow.bin", out_ + "\\slow.gho"), "");
}

TEST_F(EngineProcess, HelperEndingFailsRunningTasks) {
  std::int32_t h = StartSlowTask("engine_helper_gone");
  DWORD helper = WaitForHelperOf(GetCurrentProcessId(), 5000);
  HANDLE p = OpenProcess(PROCESS_TERMINATE, FALSE, helper);
  ASSERT_NE(p, nullptr);
  // Exit code 9 stands for a crash. The running task must fail within 5 s with kErrHelperCrashed.
  TerminateProcess(p, 9);
  CloseHandle(p);
  xl::TaskInfo info = WaitFor(h, Ended, 5000);
  EXPECT_EQ(info.status, xl::kFailed);
  EXPECT_EQ(info.errorCode, xl::kErrHelperCrashed);
  EXPECT_EQ(engine_.Init(), 1) << "Init starts a new helper";
  // DeleteTask cleans up the failed task.
  engine_.DeleteTask(h);
}

TEST(EngineChild, HelperEndsWhenTheProgramIsKilled) {
  ASSERT_TRUE(InstallLibrary());
  e2e::AppDriver child;
  // The child runs in its own process, so killing it shows whether the helper follows its parent.
  ASSERT_TRUE(child.Start(ChildExe(), {}, "init-and-wait"));
  DWORD helper = WaitForHelperOf(child.Pid(), 10000);
  ASSERT_NE(helper, 0u);
  child.Kill();
  EXPECT_TRUE(ProcessEnded(helper, 5000)) << "the helper outlived the program";
}

TEST(EngineChild, MissingLibraryOrFunctionEndsWithTheFatalErrorBox) {
  struct Case {
    std::string library;
    const char* text;
  };
  // The first case is a path that does not exist. The second is a real library that lacks XL_Init.
  // Each one expects its own text in the error box.
  const Case cases[] = {
    {"Z:\\nonexistent\\xldl.dll", "无法加载动态链接库：Z:\\nonexistent\\xldl.dll"},
    {CarriedDir() + "\\atl71.dll", "找不到函数：XL_Init"},
  };
  for (const Case& c : cases) {
    e2e::AppDriver child;
    ASSERT_TRUE(child.Start(ChildExe(), {}, "library \"" + c.library + "\""));
    HWND box = child.WaitForWindow("错误", 15000);
    ASSERT_NE(box, nullptr) << c.library;
    std::string text;
    // Gathers the texts of the box's child windows, each followed by "|", so the expected text can
    // be found in any one of them.
    for (HWND w = GetWindow(box, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) text += e2e::WindowText(w) + "|";
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    // Presses OK. The program must then exit with code 1, not crash.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    DWORD code = 0;
    ASSERT_TRUE(child.WaitExit(10000, &code));
    EXPECT_EQ(code, 1u) << "ended through the framework, not by a crash";
  }
}

// Nine libraries, two programs and id.dat make up the twelve files.
TEST(CarriedFiles, TwelveFilesOfTheirNamesThatLoadAndRun) {
  const char* libraries[] = {"xldl.dll", "atl71.dll", "dl_peer_id.dll", "download_engine.dll", "minizip.dll",
                             "msvcp71.dll", "msvcr71.dll", "XLBugHandler.dll", "zlib1.dll"};
  for (const char* name : libraries) {
    HMODULE m = LoadLibraryA((CarriedDir() + "\\" + name).c_str());
    EXPECT_NE(m, nullptr) << name;
    if (m && std::string(name) == "zlib1.dll") {
      auto version = reinterpret_cast<const char* (*)()>(reinterpret_cast<void*>(GetProcAddress(m, "zlibVersion")));
      ASSERT_NE(version, nullptr);
      // Loading zlib1.dll and calling zlibVersion shows the library works; the version must begin
      // with "1.".
      EXPECT_EQ(std::string(version()).rfind("1.", 0), 0u);
    }
  }
  for (const char* program : {"XLBugReport.exe", "MiniThunderPlatform.exe"}) {
    e2e::AppDriver run;
    ASSERT_TRUE(run.Start(CarriedDir() + "\\" + program)) << program;
    DWORD code = 99;
    ASSERT_TRUE(run.WaitExit(10000, &code)) << program;
    // Run alone, XLBugReport exits with 0 and the helper exits with 2.
    EXPECT_EQ(code, std::string(program) == "XLBugReport.exe" ? 0u : 2u) << program << " (the helper needs its engine)";
  }
  // id.dat must match byte for byte, CRLF line ends included.
  EXPECT_EQ(testing_paths::ReadFileBytes(CarriedDir() + "\\id.dat"),
            "[partner]\r\nid=73510482\r\nver = 3.2.1.40\r\n");
}

}  // namespace
}  // namespace dltest
