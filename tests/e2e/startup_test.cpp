#include <gtest/gtest.h>

#include <vector>

#include "e2e_helpers.h"
#include "support/app_driver.h"
#include "support/test_paths.h"

namespace {

const char kCaption[] = "Tolvrik一键重装系统";

TEST(Startup, MainWindowOpensCentredAndCleanUpRunsOnceOnClose) {
  std::string scratch = testing_paths::ScratchDir("startup");
  std::string trace = scratch + "\\trace.txt";
  e2e::AppDriver app;
  e2e::EnvList env = e2e::OfflineEnv();
  env.emplace_back("TOLVRIK_TRACE_FILE", trace);
  ASSERT_TRUE(app.Start(testing_paths::BinDir() + "\\Tolvrik.exe", env));
  HWND main = app.WaitForWindow(kCaption);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(main) != FALSE; }, 15000));
  RECT r;
  GetWindowRect(main, &r);
  EXPECT_EQ(r.right - r.left, 888);
  EXPECT_EQ(r.bottom - r.top, 682);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 888) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 682) / 2);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_FALSE(GetWindowLongA(main, GWL_STYLE) & WS_CAPTION) << "the window draws its own frame";

  PostMessageA(main, WM_CLOSE, 0, 0);
  DWORD code = 1234;
  ASSERT_TRUE(app.WaitExit(15000, &code));
  EXPECT_EQ(code, 0u);
  std::string lines = testing_paths::ReadFileBytes(trace);
  EXPECT_EQ(lines.find("FreeGlobals"), lines.rfind("FreeGlobals")) << lines;
  EXPECT_NE(lines.find("FreeGlobals\r\n"), std::string::npos) << lines;
}

// The program is started only with its site and its network check on this machine, so a
// test that forgets them fails at once instead of reaching the internet.
TEST(Startup, TheDriverRefusesAProgramThatCouldLeaveTheMachine) {
  struct Case {
    const char *site, *echo;
    bool allowed;
  } cases[] = {
      {"http://127.0.0.1:8080", "20", true},
      {"http://localhost", "-1", true},
      {"http://127.0.0.1/", "0", true},
      {"", "20", false},  // the product's own site
      {"http://www.tolvrik.com", "20", false},
      {"http://127.0.0.1.example.com", "20", false},
      {"https://127.0.0.1", "20", false},
      {"http://127.0.0.1:8080", "", false},  // the check would ping a public host
      {"http://127.0.0.1:8080", "fast", false},
  };
  const std::string exe = testing_paths::BinDir() + "\\Tolvrik.exe";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.site) + " / " + c.echo);
    e2e::EnvList env = {{"TOLVRIK_SITE", c.site}, {"TOLVRIK_ECHO_MS", c.echo}};
    EXPECT_EQ(e2e::WhyNotLocal(exe, env).empty(), c.allowed);
    if (!c.allowed) {
      e2e::AppDriver app;
      EXPECT_FALSE(app.Start(exe, env));
      EXPECT_EQ(app.Pid(), 0u);
    }
  }
  EXPECT_EQ(e2e::WhyNotLocal(testing_paths::BinDir() + "\\fake\\MiniThunderPlatform.exe", {}), "");
}

// The manifest names the program's own architecture ("x86" for an i686 build, "amd64" for an
// x86_64 one), for itself and for Common Controls 6.0: with another one, edit boxes and
// buttons cannot be made (no message box at all), and 64-bit Windows does not start it. (A
// 64-bit Wine prefix shows that only when it holds the 32-bit assemblies, which a machine that
// cannot run 32-bit code does not install; the manifest itself shows it everywhere.)
TEST(Startup, TheManifestNamesTheProgramsArchitectureSoEditBoxesAndMessageBoxesAppear) {
  const std::string exe = testing_paths::BinDir() + "\\Tolvrik.exe";
  std::string image = testing_paths::ReadFileBytes(exe);
  ASSERT_GT(image.size(), 0x200u);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image.data() + dos->e_lfanew);
  const WORD machine = nt->FileHeader.Machine;
  ASSERT_TRUE(machine == IMAGE_FILE_MACHINE_I386 || machine == IMAGE_FILE_MACHINE_AMD64) << machine;
  const std::string arch = machine == IMAGE_FILE_MACHINE_I386 ? "x86" : "amd64";
  HMODULE data = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(data);
  HRSRC res = FindResourceA(data, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
  ASSERT_TRUE(res);
  std::string manifest(static_cast<const char*>(LockResource(LoadResource(data, res))), SizeofResource(data, res));
  FreeLibrary(data);
  std::vector<std::string> named;
  const std::string key = "processorArchitecture=\"";
  for (size_t at = manifest.find(key); at != std::string::npos; at = manifest.find(key, at + 1)) {
    size_t from = at + key.size();
    named.push_back(manifest.substr(from, manifest.find('"', from) - from));
  }
  EXPECT_EQ(named, (std::vector<std::string>{arch, arch})) << "the program and Common Controls";

  e2e::AppDriver app;
  e2e::EnvList env = e2e::OfflineEnv();
  env.emplace_back("TOLVRIK_TEST_HOOKS", "1");
  env.emplace_back("TOLVRIK_RECORD_ONLY", "1");
  ASSERT_TRUE(app.Start(exe, env));
  HWND main = app.WaitForWindow(e2e_help::kCaption);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(main) != FALSE; }, 15000));
  // The system restore window has its path box.
  e2e_help::PostHook(main, "TolvrikShowPage", 7);
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(e2e::FindControl(main, "图片按钮EX12")) != FALSE; }, 5000));
  e2e::Click(e2e::FindControl(main, "图片按钮EX12"));
  HWND restore = app.WaitForWindow("还原系统");
  ASSERT_NE(restore, nullptr);
  HWND edit = e2e::FindControl(restore, "编辑框1");
  ASSERT_NE(edit, nullptr) << "no path box";
  char cls[32] = {};
  GetClassNameA(edit, cls, sizeof cls);
  EXPECT_STREQ(cls, "Edit");
  EXPECT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(edit) != FALSE; }, 5000));
  PostMessageA(restore, WM_CLOSE, 0, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(restore); }, 5000));
  // A message box appears, with its button.
  e2e_help::PostHook(main, "TolvrikSetBusyState", 2);
  e2e::Click(e2e::FindControl(main, "图片按钮EX3"));
  HWND box = e2e_help::WaitBox(app, "信息：");
  ASSERT_NE(box, nullptr) << "no message box";
  EXPECT_EQ(e2e_help::DialogText(box), "正在下载系统，无法操作！");
  EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box); }, 5000));
  e2e_help::PostHook(main, "TolvrikSetBusyState", 0);
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(app.WaitExit(15000));
}

}  // namespace
