/*
 * Holds the table of machine functions that every deployment reaches through ActiveDeployActions,
 * and lets tests swap in their own. g_active starts at kMachine and is never null, because a null
 * passed to SetDeployActionsForTest puts kMachine back.
 */
#include "deploy/deploy_actions.h"

#include "app/catalog/image_install.h"
#include "app/system_paths.h"
#include "deploy/boot_checks.h"
#include "deploy/disk_numbers.h"
#include "deploy/restart.h"
#include "kit/message_box.h"

namespace {

void ShowInformation(const std::string& text) { kit::MsgBox(text); }

// The entries fill DeployActions by position, so their order must follow its fields;
// GetGhostDiskNumber and GetPartitionNumber share one signature, and swapping them would still
// compile.
const DeployActions kMachine = {GetSystemDriveRoot, GetGhostDiskNumber, GetPartitionNumber,
                                GetWindowsVersionCode, CallBootLibrary, ShowInformation, RequestRestarts,
                                UnwrittenBootFile, BootEntryInPlace, UndoBootEntry, IsPresentImage,
                                SystemDiskIsGpt, VolumePathOf, MakeFolder};
const DeployActions* g_active = &kMachine;

}  // namespace

const DeployActions& ActiveDeployActions() { return *g_active; }

void SetDeployActionsForTest(const DeployActions* actions) {
  g_active = actions ? actions : &kMachine;
}
