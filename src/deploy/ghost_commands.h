// The Ghost command lines of the three deployments. The Build functions query every number
// afresh, in the order the line names them, and write a failed query as -1; the Line
// functions take numbers a deployment has already queried and checked.
#pragma once
#include <string>

// A partition as Ghost names it: disk number (from 1) and partition number.
struct GhostPartition {
  int disk = -1;
  int partition = -1;
};

// Loads DataDirectory\<SelectedSection>.gho onto the system partition of disk 1.
std::string BuildReinstallGhostCommand();
// Dumps the system partition into DataDirectory\qrx.gho.
std::string BuildSystemBackupGhostCommand();
// Loads the image at `imagePath` (put in as it stands) onto the system partition.
std::string BuildSystemRestoreGhostCommand(const std::string& imagePath);

std::string ReinstallGhostLine(GhostPartition data, const std::string& dataDirectory, const std::string& section,
                               int systemPartition);
std::string SystemBackupGhostLine(GhostPartition system, GhostPartition data, const std::string& dataDirectory);
std::string SystemRestoreGhostLine(GhostPartition image, const std::string& imagePath, GhostPartition system);
