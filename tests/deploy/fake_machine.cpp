/*
 * Implements FakeMachine and DeployFixture. A fixed table of DeployActions callbacks sends every
 * deployment query or action to FakeMachine::current, which records it as an event or message and
 * answers from its fields. Install sets current and hands the table to the deployment code, and
 * Uninstall takes both back, so only one machine can be installed at a time and no callback may
 * run after Uninstall. DeployFixture::SetUp points the trace file into a per-test scratch folder,
 * numbers the drives, installs the machine and resets the deployment guard. TearDown undoes these
 * steps.
 */
#include "fake_machine.h"

#include <windows.h>

#include <algorithm>

#include "app/globals.h"
#include "deploy/deploy.h"
#include "deploy/restart.h"
#include "kit/test_hooks.h"
#include "support/test_paths.h"

// Every callback in kFake dereferences this, so it must be set by Install before any deployment
// code runs.
FakeMachine* FakeMachine::current = nullptr;

namespace {

// No test here may restart the machine: under Wine that would end every process of the prefix.
const bool kRecordOnly = SetEnvironmentVariableA("TOLVRIK_RECORD_ONLY", "1");

// Records the query with the drive text as it was given, then cuts that text to its first
// character plus a colon. For example "D:\marvosk" becomes "D:" and answers 1 or 2 from drives.
// "\img\sys.gho" becomes "\:" and answers -1, and so does any letter that is not in drives.
int Number(std::string& drive, bool disk) {
  FakeMachine& m = *FakeMachine::current;
  m.events.push_back(std::string(disk ? "disk " : "part ") + drive);
  char letter = drive.empty() ? 0 : drive[0];
  drive = drive.substr(0, 1) + ":";
  auto it = m.drives.find(letter);
  if (it == m.drives.end()) return -1;
  return disk ? it->second.first : it->second.second;
}

// Aggregate initialisation is positional, so these lambdas must stay in the order of
// DeployActions' fields.
const DeployActions kFake = {
    [] { return FakeMachine::current->systemRoot; },
    [](std::string& d) { return Number(d, true); },
    [](std::string& d) { return Number(d, false); },
    [] {
      FakeMachine::current->events.push_back("version");
      return FakeMachine::current->versionCode;
    },
    [](BootExport which) {
      FakeMachine& m = *FakeMachine::current;
      const std::string name = BootExportName(which);
      m.events.push_back("lib " + name);
      // Only the boot-files export runs the hook, which lets a test dispatch events while the
      // deployment is in its first library step.
      if (which == BootExport::WriteBootFiles && m.duringBootFiles) m.duringBootFiles();
      // An export succeeds unless its name is listed in failingExports.
      return std::find(m.failingExports.begin(), m.failingExports.end(), name) == m.failingExports.end();
    },
    [](const std::string& text) { FakeMachine::current->messages.push_back(text); },
    [] {
      FakeMachine& m = *FakeMachine::current;
      m.events.push_back("restart");
      if (!kit::RecordOnly()) return true;  // a real restart would end every process of the prefix
      // With record-only mode set by kRecordOnly, the requests are only written to the trace. This
      // produces the ExitWindowsEx lines the tests expect.
      RequestRestarts();                    // traced
      return !m.refuseRestart;
    },
    [] { return FakeMachine::current->unwrittenBootFile; },
    [](BootExport) { return FakeMachine::current->entryInPlace; },
    [](BootExport which) { FakeMachine::current->events.push_back(std::string("undo ") + BootExportName(which)); },
    [](const std::string& path) {
      const std::vector<std::string>& missing = FakeMachine::current->missingImages;
      return std::find(missing.begin(), missing.end(), path) == missing.end();
    },
    [] { return FakeMachine::current->gpt; },
    [](const std::string& path) {
      // std::map iterates its keys in sorted order, so the first matching key in that order wins.
      // With no match, the first three characters stand as the drive root, such as "E:\".
      for (const auto& [start, volume] : FakeMachine::current->volumePaths)
        if (path.rfind(start, 0) == 0) return volume;
      return path.substr(0, 3);
    },
    [](const std::string& path) {
      FakeMachine::current->events.push_back("folder " + path);
      return !FakeMachine::current->folderFails;
    },
};

}  // namespace

void FakeMachine::Install() {
  current = this;
  SetDeployActionsForTest(&kFake);
}

void FakeMachine::Uninstall() {
  SetDeployActionsForTest(nullptr);
  current = nullptr;
}

// Keeps only the "lib " events, with that prefix removed, so the numbering queries and other
// events drop out.
std::vector<std::string> FakeMachine::LibraryCalls() const {
  std::vector<std::string> out;
  for (const std::string& e : events)
    if (e.rfind("lib ", 0) == 0) out.push_back(e.substr(4));
  return out;
}

void DeployFixture::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  scratch = testing_paths::ScratchDir(std::string("deploy_") + info->name());
  tracePath = scratch + "\\trace.txt";
  // SetEnvironmentVariableA returns nonzero on success. Asserting it guarantees record-only mode
  // is set before any test can ask for a restart.
  ASSERT_TRUE(kRecordOnly);
  SetEnvironmentVariableA("TOLVRIK_TRACE_FILE", tracePath.c_str());
  machine.systemRoot = scratch + "\\";
  // The system drive's letter is whatever drive the scratch folder lives on, and it gets the
  // numbers 1:1 below.
  systemLetter = scratch[0];
  machine.drives = {{'D', {1, 2}}, {'E', {2, 1}}, {systemLetter, {1, 1}}};
  machine.Install();
  ResetDeploymentGuardForTest();
  // The globals start out sharing one empty text; give these two their own.
  static std::string dataDirectory, section;
  // Each test reassigns the texts in SetUp, so values left by an earlier test do not carry over.
  DataDirectory = &dataDirectory;
  SelectedSection = &section;
  *DataDirectory = "D:\\marvosk";
  *SelectedSection = "Win7x64";
}

void DeployFixture::TearDown() {
  FakeMachine::Uninstall();
  ResetDeploymentGuardForTest();
  SetEnvironmentVariableA("TOLVRIK_TRACE_FILE", nullptr);
}

std::string DeployFixture::CommandFile() const { return testing_paths::ReadFileBytes(machine.systemRoot + "ghostwj.bat"); }
std::string DeployFixture::Trace() const { return testing_paths::ReadFileBytes(tracePath); }
void DeployFixture::SetSystem(int disk, int partition) { machine.drives[systemLetter] = {disk, partition}; }
