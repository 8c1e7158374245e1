// The machine-facing queries and actions a deployment uses, gathered in one table so that
// tests can stand in for the disks, the Windows version and the boot-menu library.
#pragma once
#include <string>

#include "deploy/boot_library.h"

struct DeployActions {
  std::string (*systemDriveRoot)();
  int (*ghostDiskNumber)(std::string& drive);
  int (*partitionNumber)(std::string& drive);
  int (*windowsVersionCode)();
  void (*callBootLibrary)(BootExport which);
  void (*showMessage)(const std::string& text);  // an information box
};

const DeployActions& ActiveDeployActions();
// Tests: use `actions` from now on (null: the machine's own).
void SetDeployActionsForTest(const DeployActions* actions);
