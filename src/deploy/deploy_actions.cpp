#include "deploy/deploy_actions.h"

#include <windows.h>

#include "app/system_paths.h"
#include "deploy/disk_numbers.h"

namespace {

void ShowInformation(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), "信息：", MB_OK | MB_TASKMODAL);
}

const DeployActions kMachine = {GetSystemDriveRoot, GetGhostDiskNumber, GetPartitionNumber,
                                GetWindowsVersionCode, CallBootLibrary, ShowInformation};
const DeployActions* g_active = &kMachine;

}  // namespace

const DeployActions& ActiveDeployActions() { return *g_active; }

void SetDeployActionsForTest(const DeployActions* actions) {
  g_active = actions ? actions : &kMachine;
}
