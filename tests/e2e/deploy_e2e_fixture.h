// The real program driven to the deployment windows, with restarts recorded, the boot files
// at C:\ cleaned up before and after, and a recording bcdedit.exe in System32.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bootlib/bootlib_harness.h"
#include "support/app_driver.h"

namespace deploy_e2e {

class DeployE2E : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a copy of the program in this test's folder (the boot library writes its
  // bcdedit.exe next to the program), with tracing, record-only restarts and test hooks.
  void StartProgram(const e2e::EnvList& extra = {});
  // Waits until the program has written its carried files (the boot library among them).
  void WaitForCarriedFiles();
  // Shows the tools tiles and clicks one; returns the window it opens.
  HWND OpenFromTile(const char* tile, const std::string& caption);
  // Waits for the program's message box, expects its text to hold `text`, and closes it.
  void AnswerMessageBox(const std::string& text);
  // Waits until the trace holds `line` (a whole line).
  bool WaitForTraceLine(const std::string& line, int timeoutMs = 30000);
  int TraceCount(const std::string& line);
  std::string Trace();
  // The main window's current page.
  int MainPage();
  // Saves the screen as build/screenshots/<name>.bmp.
  void Screenshot(const std::string& name);
  // Client size of a top-level window.
  static SIZE WindowSize(HWND top);
  static bool Enabled(HWND top, const char* control);
  static COLORREF TextColor(HWND top, const char* control);
  static std::string CommandFile();
  static std::string BcdeditRecord(const std::string& scratch);

  std::string scratch, trace;
  e2e::AppDriver app;
  HWND main = nullptr;
  std::unique_ptr<bootlib_test::Removed> bootFiles;
  std::unique_ptr<bootlib_test::SystemBcdeditDouble> bcdedit;
};

// Files the boot library or a deployment writes at the root of C:.
inline const char* const kRootFiles[] = {"ghostwj.bat", "rdos.ima", "grldr", "menu.lst", "grldr.mbr",
                                         "boot.ini", "boot.in_"};

}  // namespace deploy_e2e
