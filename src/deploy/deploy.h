// The three deployments: boot files, the Ghost command file C:\ghostwj.bat, a boot entry,
// then the restart requests. Each returns true when it ran, false when it was refused
// (unreadable disk numbers, or a reinstall whose system drive is not on Ghost disk 1; the
// user is told and nothing is written) or when a deployment has already begun in this process.
#pragma once
#include <string>

bool DeployReinstall();
bool DeploySystemBackup();
bool DeploySystemRestore(const std::string& imagePath);

// True once a deployment has begun (or is being checked); later ones start nothing.
bool DeploymentStarted();
// Tests: forget an earlier deployment of this process.
void ResetDeploymentGuardForTest();
