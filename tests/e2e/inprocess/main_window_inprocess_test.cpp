// The real main window inside this process, with the recording stand-in of the download
// library: the catalog list's columns, what destroying the window stops, and the tray
// menu's exit (in a child process, since it ends its process).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "app/carried_components.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "download/xl_library.h"
#include "kit/kit.h"
#include "recording_library.h"
#include "support/app_driver.h"
#include "support/test_paths.h"

namespace {

class MainWindowInProcess : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitGlobals();
    recording::Install(1);
    ASSERT_TRUE(CreateMainWindow());
    // The tray icon is added once the window has painted.
    ASSERT_TRUE(e2e::WaitUntil([] { return MainTray().Added(); }, 15000));
  }
};

TEST_F(MainWindowInProcess, CatalogListHasItsFourColumns) {
  kit::Window& ui = MainUi();
  kit::CatalogList& list = ui.CatalogList("超级列表框EX1");
  ASSERT_EQ(list.ColumnCount(), 4);
  struct Expected {
    kit::CellKind kind;
    int width;
    const char* header;
    const char* look;  // the control whose text look the main line or caption takes
    COLORREF color;
    const char* secondLook;
    COLORREF secondColor;
  } columns[] = {
      {kit::CellKind::Picture, 79, "列2", nullptr, 0, nullptr, 0},
      {kit::CellKind::Text, 450, "列3", "按钮EX1", 0xE4A43E, "标签EX2", 0x606060},
      {kit::CellKind::Text, 200, "列5", "标签EX2", 0x606060, "标签EX2", 0x606060},
      {kit::CellKind::Button, 120, "列6", "按钮EX1", 0xFFFFFF, nullptr, 0},
  };
  auto lookOf = [&](const char* name) {
    return std::string(name) == "按钮EX1" ? ui.Button(name).Look() : ui.Label(name).Look();
  };
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const Expected& e = columns[i - 1];
    kit::ListColumn c = list.Column(i);
    EXPECT_EQ(c.kind, e.kind);
    EXPECT_EQ(c.width, e.width);
    EXPECT_EQ(c.header, e.header);
    if (e.look) {
      EXPECT_EQ(c.look.size, lookOf(e.look).size);
      EXPECT_EQ(c.look.bold, lookOf(e.look).bold);
      EXPECT_EQ(c.color, e.color);
    }
    if (e.secondLook) {
      EXPECT_EQ(c.secondLook.size, lookOf(e.secondLook).size);
      EXPECT_EQ(c.secondLook.bold, lookOf(e.secondLook).bold);
      EXPECT_EQ(c.secondColor, e.secondColor);
    }
  }
  EXPECT_EQ(list.Column(1).pictureWidth, 56);
  EXPECT_EQ(list.Column(1).pictureHeight, 53);
  EXPECT_FALSE(ui.Button("按钮EX2").Skin().empty());
  EXPECT_EQ(list.Column(4).buttonSkin, ui.Button("按钮EX2").Skin()) << "the cells wear 按钮EX2's skin";
}

HANDLE g_extractionHeld = CreateEventA(nullptr, TRUE, FALSE, nullptr);
HANDLE g_extractionGoesOn = CreateEventA(nullptr, TRUE, FALSE, nullptr);
std::atomic<bool> g_extractionReleased{false};
std::atomic<int> g_lookupsBeforeRelease{0};

// Start-up's extraction worker, held before it writes anything until the test lets it go.
void HoldExtraction() {
  SetEvent(g_extractionHeld);
  WaitForSingleObject(g_extractionGoesOn, 10000);
}

// The recording library, noting any lookup (a load of the real library) before the release.
void* ResolveNotingEarlyLookups(const char* name) {
  if (!g_extractionReleased) ++g_lookupsBeforeRelease;
  return recording::Resolve(name);
}

// Runs last in this suite: the window is gone afterwards. The window goes in the first
// moments after start, while the carried files are still being written.
TEST_F(MainWindowInProcess, DestroyingTheWindowRemovesTheTrayIconAndStopsOnlyTheEngineOnceTheFilesAreWritten) {
  ASSERT_TRUE(CarriedComponentsWrittenWithin(10000)) << "the window's own extraction has ended";
  xl::SetResolverForTesting(ResolveNotingEarlyLookups);
  SetCarriedExtractionHookForTests(HoldExtraction);
  StartCarriedComponentsExtraction();
  std::thread release([] {
    WaitForSingleObject(g_extractionHeld, 10000);
    Sleep(300);
    g_extractionReleased = true;
    SetEvent(g_extractionGoesOn);
  });
  DownloadTaskHandle = 7;  // even with a task, nothing stops it on this path
  recording::Calls().clear();
  DestroyWindow(MainWindowHandle());
  release.join();
  SetCarriedExtractionHookForTests(nullptr);

  EXPECT_FALSE(MainTray().Added());
  EXPECT_EQ(recording::Calls(), std::vector<std::string>{"XL_UnInit"});
  EXPECT_EQ(g_lookupsBeforeRelease, 0) << "the library was loaded while its file was being written";
  MSG m;
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the message loop is told to end";
}

// Every line of the trace file, without line ends.
std::vector<std::string> Lines(const std::string& path) {
  std::string text = testing_paths::ReadFileBytes(path);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// Runs exit_child (which takes the tray menu's exit) with `args`; its trace lines come back.
void RunExitChild(const std::string& trace, const std::string& args, std::vector<std::string>& lines) {
  e2e::AppDriver child;
  ASSERT_TRUE(child.Start(testing_paths::BinDir() + "\\exit_child.exe", {{"TOLVRIK_TRACE_FILE", trace}}, args));
  DWORD code = 99;
  ASSERT_TRUE(child.WaitExit(10000, &code));
  EXPECT_EQ(code, 0u);
  lines = Lines(trace);
}

// The traced calls into the download library, in order.
std::vector<std::string> LibraryCalls(const std::vector<std::string>& lines) {
  std::vector<std::string> calls;
  for (const std::string& l : lines)
    if (l.rfind("XL_", 0) == 0) calls.push_back(l);
  return calls;
}

TEST(TrayMenuExit, StopsTheTaskForcingItOnlyWhenTheStopFails) {
  struct Case {
    int stopResult, handle;
    std::vector<std::string> calls;
  } cases[] = {
      {0, 7, {"XL_StopTask 7", "XL_ForceStopTask 7", "XL_UnInit"}},
      {1, 7, {"XL_StopTask 7", "XL_UnInit"}},
      {-1, 7, {"XL_StopTask 7", "XL_UnInit"}},
      {0, 0, {"XL_StopTask 0", "XL_ForceStopTask 0", "XL_UnInit"}},  // no download was started
  };
  std::string dir = testing_paths::ScratchDir("tray_menu_exit");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stopResult) + " for handle " + std::to_string(c.handle));
    std::string trace = dir + "\\trace" + std::to_string(++n) + ".txt";
    std::vector<std::string> lines;
    ASSERT_NO_FATAL_FAILURE(RunExitChild(trace, std::to_string(c.stopResult) + " " + std::to_string(c.handle), lines));
    EXPECT_EQ(LibraryCalls(lines), c.calls);
    EXPECT_EQ(lines.back(), "FreeGlobals") << "the clean-up runs once, at the end";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "FreeGlobals"), 1);
  }
}

// "退出程序" in the first moments after start: the extraction worker is held before it writes.
// The library is touched only once the carried files are written; a writing that outlasts the
// exit's wait (1000 ms) leaves the library alone, and the exit still ends the program.
TEST(TrayMenuExit, TouchesTheLibraryOnlyOnceTheCarriedFilesAreWritten) {
  struct Case {
    int holdMs;
    std::vector<std::string> calls;
    bool written;  // the extraction ended before the exit did
  } cases[] = {
      {300, {"XL_StopTask 7", "XL_UnInit"}, true},
      {4000, {}, false},
  };
  std::string dir = testing_paths::ScratchDir("tray_menu_exit_held");
  for (const Case& c : cases) {
    SCOPED_TRACE("held " + std::to_string(c.holdMs) + " ms");
    std::string trace = dir + "\\trace" + std::to_string(c.holdMs) + ".txt";
    std::vector<std::string> lines;
    ASSERT_NO_FATAL_FAILURE(RunExitChild(trace, "1 7 " + std::to_string(c.holdMs), lines));
    EXPECT_EQ(LibraryCalls(lines), c.calls);
    // The first line that starts with `prefix`, counted from 0; the line count when none does.
    auto at = [&lines](const std::string& prefix) {
      return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) -
             lines.begin();
    };
    const auto none = static_cast<std::ptrdiff_t>(lines.size());
    if (c.written) {
      EXPECT_LT(at("ExtractionReleased"), at("XL_")) << "the library was loaded while its file was being written";
      EXPECT_LT(at("CarriedComponentsWritten "), at("XL_"));
    } else {
      EXPECT_EQ(at("ExtractionReleased"), none) << "the exit waited for the whole hold";
      EXPECT_NE(at("EngineLeft: the carried files are still being written"), none);
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "FreeGlobals");
  }
}

}  // namespace
