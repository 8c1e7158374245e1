#include "deploy/deploy.h"

#include <windows.h>

#include "app/globals.h"
#include "deploy/deploy_actions.h"
#include "deploy/ghost_commands.h"
#include "deploy/restart.h"
#include "kit/test_hooks.h"

namespace {

enum class Kind { Reinstall, Backup, Restore };

// One deployment per process: a deployment dispatches window messages while the boot-menu
// library works, and once it has begun another one would only rewrite its files.
enum class GuardState { Idle, Checking, Begun };
GuardState g_guard = GuardState::Idle;

// Empty when the drive's numbers can be read; else why the deployment cannot go on.
std::string CheckDrive(const std::string& path, const char* role, int* diskOut = nullptr) {
  std::string drive = path.substr(0, 3);
  int disk = ActiveDeployActions().ghostDiskNumber(drive);
  std::string again = path.substr(0, 3);
  int partition = ActiveDeployActions().partitionNumber(again);
  if (diskOut) *diskOut = disk;
  if (disk != -1 && partition != -1) return "";
  return std::string("无法读取") + role + "（" + drive + "）的磁盘和分区编号，本次操作已取消，未做任何改动。";
}

// Why this deployment must not run, or empty. A command line with -1 would restart the
// machine into a Ghost run that fails; the reinstall line always writes Ghost disk 1, so a
// system partition on another disk would have some other disk's partition overwritten.
std::string Refusal(Kind kind, const std::string& imagePath) {
  const std::string& data = *DataDirectory;
  std::string system = ActiveDeployActions().systemDriveRoot();
  int systemDisk = -1;
  std::string why;
  switch (kind) {
    case Kind::Reinstall:
      why = CheckDrive(data, "数据盘");
      if (why.empty()) why = CheckDrive(system, "系统盘", &systemDisk);
      if (why.empty() && systemDisk != 1) {
        why = "系统盘（" + system.substr(0, 2) + "）不在第一块硬盘上，一键重装只能还原到第一块硬盘，本次操作已取消，未做任何改动。";
      }
      break;
    case Kind::Backup:
      why = CheckDrive(system, "系统盘");
      if (why.empty()) why = CheckDrive(data, "数据盘");
      break;
    case Kind::Restore:
      why = CheckDrive(imagePath, "系统镜像所在分区");
      if (why.empty()) why = CheckDrive(system, "系统盘");
      break;
  }
  return why;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
}

bool Deploy(Kind kind, const std::string& imagePath) {
  static const char* const kNames[] = {"reinstall", "backup", "restore"};
  const char* name = kNames[static_cast<int>(kind)];
  if (g_guard != GuardState::Idle) {
    kit::TraceLine(std::string("Deploy ") + name + " ignored");
    return false;
  }
  const DeployActions& act = ActiveDeployActions();
  g_guard = GuardState::Checking;  // the message box below dispatches messages
  std::string why = Refusal(kind, imagePath);
  if (!why.empty()) {
    kit::TraceLine(std::string("Deploy ") + name + " refused: " + why);
    act.showMessage(why);
    g_guard = GuardState::Idle;
    return false;
  }
  g_guard = GuardState::Begun;
  kit::TraceLine(std::string("Deploy ") + name);

  act.callBootLibrary(BootExport::WriteBootFiles);
  std::string commandFile = act.systemDriveRoot() + "ghostwj.bat";
  std::string line = kind == Kind::Reinstall ? BuildReinstallGhostCommand()
                     : kind == Kind::Backup  ? BuildSystemBackupGhostCommand()
                                             : BuildSystemRestoreGhostCommand(imagePath);
  WriteWholeFile(commandFile, line);
  int code = act.windowsVersionCode();
  act.callBootLibrary(code >= 4 && code <= 6 ? BootExport::WriteWin7BootMenu : BootExport::WriteXpBootMenu);
  ForcedRestart();
  RebootMachine();
  return true;
}

}  // namespace

bool DeployReinstall() { return Deploy(Kind::Reinstall, std::string()); }
bool DeploySystemBackup() { return Deploy(Kind::Backup, std::string()); }
bool DeploySystemRestore(const std::string& imagePath) { return Deploy(Kind::Restore, imagePath); }

bool DeploymentStarted() { return g_guard != GuardState::Idle; }

void ResetDeploymentGuardForTest() { g_guard = GuardState::Idle; }
