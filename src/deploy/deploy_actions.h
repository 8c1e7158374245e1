// The machine-facing queries and actions a deployment uses, gathered in one table so that
// tests can stand in for the disks, the Windows version, the boot-menu library and the restart.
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
  bool (*requestRestarts)();                     // false when Windows refused every restart
};

const DeployActions& ActiveDeployActions();
// Tests: use `actions` from now on (null: the machine's own).
void SetDeployActionsForTest(const DeployActions* actions);
