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
  bool (*callBootLibrary)(BootExport which);  // false when the export reports that it failed
  void (*showMessage)(const std::string& text);  // an information box
  bool (*requestRestarts)();                     // false when Windows refused every restart
  // The first of the four boot files at the system drive's root that does not hold exactly
  // the library's bytes; empty when all do.
  std::string (*unwrittenBootFile)();
  // Whether the entry that `which` reported as made will start the payload at the restart.
  bool (*bootEntryInPlace)(BootExport which);
  // Takes back what `which` changed when it reported success but its entry is not in place.
  void (*undoBootEntry)(BootExport which);
  bool (*isPresentImage)(const std::string& path);  // a regular, non-empty file
  bool (*systemDiskIsGpt)();  // false also when the partition style cannot be read
  // Where a whole path ("D:\img\x.gho") leaves its drive's own volume: the first folder along
  // it, or the file, that is a junction, mount point or symbolic link; else the volume path
  // Windows gives ("D:\" when the whole path lies on D:'s volume). Empty when unreadable.
  std::string (*volumePathOf)(const std::string& path);
  // True when the folder exists once the call returns (made now or already there).
  bool (*makeFolder)(const std::string& path);
};

const DeployActions& ActiveDeployActions();
// Tests: use `actions` from now on (null: the machine's own).
void SetDeployActionsForTest(const DeployActions* actions);
