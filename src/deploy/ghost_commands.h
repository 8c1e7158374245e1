// The Ghost command lines of the three deployments. The Build functions query every number
// afresh, in the order the line names them, and write a failed query as -1; the Line
// functions take numbers a deployment has already queried and checked.
#pragma once
#include <string>

// True when `text` can stand as it is in an unquoted operand of a Ghost command line: it is
// well-formed GBK (every byte from 0x80 on is a lead byte 0x81-0xFE followed by a trail byte
// 0x40-0x7E or 0x80-0xFE) and holds no control character and none of the characters that
// cut or change the operand: blank , = | & < > ^ % and the double quote. Searched character by
// character, so a trail byte 5C or 7C inside a Chinese character is no "\" or "|"; a lead byte
// that is not followed by a trail byte could hide the byte after it, so it is refused.
bool FitsGhostOperand(const std::string& text);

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
