/*
 * Gives each deployment test its own scratch folder with a copy of the program, a trace file and a
 * bcdedit record. SetUp moves the root boot files aside and puts a recording bcdedit in place, and
 * TearDown undoes this. StartProgram launches the copy with tracing and test hooks. The other
 * helpers drive the program through posted messages and clicks, then read results back from the
 * trace file, window properties or files at the system root. TraceCount, WaitForTraceLine and
 * WaitForCarriedFiles all re-read the whole trace on each poll.
 */
#include "deploy_e2e_fixture.h"

#include <vector>

#include "support/test_paths.h"

namespace deploy_e2e {

using testing_paths::ReadFileBytes;

void DeployE2E::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The folder is named after the test, so traces and bcdedit records never mix between tests.
  scratch = testing_paths::ScratchDir(std::string("e2e_deploy_") + info->name());
  trace = scratch + "\\trace.txt";
  std::vector<std::string> root;
  for (const char* f : kRootFiles) root.push_back(bootlib_test::SystemRoot() + f);
  bootFiles = std::make_unique<bootlib_test::Removed>(root);
  bcdedit = std::make_unique<bootlib_test::SystemBcdeditDouble>(BcdeditRecord(scratch));
  ASSERT_TRUE(CopyFileA((testing_paths::BinDir() + "\\Tolvrik.exe").c_str(), (scratch + "\\Tolvrik.exe").c_str(),
                        FALSE));
}

void DeployE2E::TearDown() {
  app.Kill();
  // The program is killed first, so nothing is still running bcdedit or writing root files while
  // these are put back.
  bcdedit.reset();
  bootFiles.reset();
}

void DeployE2E::StartProgram(const e2e::EnvList& extra) {
  e2e::EnvList env = e2e::OfflineEnv();
  env.insert(env.end(), {{"TOLVRIK_TRACE_FILE", trace}, {"TOLVRIK_RECORD_ONLY", "1"}, {"TOLVRIK_TEST_HOOKS", "1"}});
  // Extra variables come after the defaults.
  env.insert(env.end(), extra.begin(), extra.end());
  ASSERT_TRUE(app.Start(scratch + "\\Tolvrik.exe", env));
  main = app.WaitForWindow("Tolvrik一键重装系统");
  ASSERT_NE(main, nullptr);
}

void DeployE2E::WaitForCarriedFiles() {
  // The trailing CRLF in the search keeps a longer count such as 130 from matching.
  ASSERT_TRUE(e2e::WaitUntil([&] { return Trace().find("CarriedComponentsWritten 13\r\n") != std::string::npos; },
                             30000))
      << Trace();
}

HWND DeployE2E::OpenFromTile(const char* tile, const std::string& caption) {
  // Page 7 is asked for and then waited on, because the tile exists only once that page shows.
  PostMessageA(main, RegisterWindowMessageA("TolvrikShowPage"), 7, 0);
  EXPECT_TRUE(e2e::WaitUntil([&] { return MainPage() == 7; }, 10000));
  HWND button = e2e::FindControl(main, tile);
  EXPECT_NE(button, nullptr) << tile;
  if (!button) return nullptr;
  e2e::Click(button);
  return app.WaitForWindow(caption);
}

void DeployE2E::AnswerMessageBox(const std::string& text) {
  HWND box = app.WaitForWindow("信息：", 30000);
  ASSERT_NE(box, nullptr) << Trace();
  EXPECT_NE(Trace().find(text), std::string::npos) << Trace();
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box); }, 10000));
}

bool DeployE2E::WaitForTraceLine(const std::string& line, int timeoutMs) {
  return e2e::WaitUntil([&] { return TraceCount(line) > 0; }, timeoutMs);
}

int DeployE2E::TraceCount(const std::string& line) {
  // The leading newline lets the first line match as well. For example, in the text A CRLF AB
  // CRLF, the line A is counted once and AB never counts as A.
  std::string text = "\n" + Trace(), whole = "\n" + line + "\r\n";
  int n = 0;
  for (size_t at = text.find(whole); at != std::string::npos; at = text.find(whole, at + 1)) ++n;
  return n;
}

std::string DeployE2E::Trace() { return ReadFileBytes(trace); }

int DeployE2E::MainPage() {
  HWND tab = e2e::FindControl(main, "选择夹EX1");
  // The page number is stored as a window property on the tab control, and the result is -1 when
  // that control is missing.
  return tab ? static_cast<int>(reinterpret_cast<intptr_t>(GetPropA(tab, "TolvrikValue"))) : -1;
}

void DeployE2E::Screenshot(const std::string& name) {
  std::string dir = testing_paths::BinDir() + "\\..\\..\\screenshots";
  CreateDirectoryA(dir.c_str(), nullptr);
  EXPECT_TRUE(e2e::SaveScreenshot(dir + "\\" + name + ".bmp"));
}

SIZE DeployE2E::WindowSize(HWND top) {
  RECT r = {};
  GetWindowRect(top, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

bool DeployE2E::Enabled(HWND top, const char* control) {
  HWND h = e2e::FindControl(top, control);
  return h && IsWindowEnabled(h);
}

COLORREF DeployE2E::TextColor(HWND top, const char* control) {
  HWND h = e2e::FindControl(top, control);
  // 0xFFFFFFFF means the control is missing. No RGB value has its high byte set, so it cannot be
  // mistaken for a color.
  return h ? static_cast<COLORREF>(reinterpret_cast<uintptr_t>(GetPropA(h, "TolvrikColor"))) : 0xFFFFFFFF;
}

std::string DeployE2E::CommandFile() { return ReadFileBytes(bootlib_test::SystemRoot() + "ghostwj.bat"); }

std::string DeployE2E::BcdeditRecord(const std::string& scratch) { return scratch + "\\bcdedit.txt"; }

}  // namespace deploy_e2e
