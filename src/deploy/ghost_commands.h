// The Ghost command lines of the three deployments. Every number comes from a fresh query
// of its volume, in the order the line names them; a failed query is written as -1.
#pragma once
#include <string>

// Loads DataDirectory\<SelectedSection>.gho onto the system partition of disk 1.
std::string BuildReinstallGhostCommand();
// Dumps the system partition into DataDirectory\qrx.gho.
std::string BuildSystemBackupGhostCommand();
// Loads the image at `imagePath` (put in as it stands) onto the system partition.
std::string BuildSystemRestoreGhostCommand(const std::string& imagePath);
