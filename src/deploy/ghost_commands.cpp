/*
 * Builds the command lines that the restarted machine runs and checks texts against what its DOS
 * can run. The Build functions read DataDirectory, SelectedSection and the system root, ask the
 * active DeployActions for each path's disk and partition numbers, and pass them to the Line
 * functions, which only join text. A partition is written "disk:partition" and a path is appended
 * from its first backslash, so "D:\img" on partition 1 of disk 2 becomes "2:1\img". The checking
 * functions step over a double-byte character as one unit, so its second byte is judged only by
 * the trail-byte rules.
 */
#include "deploy/ghost_commands.h"

#include <cstring>

#include "app/globals.h"
#include "deploy/deploy_actions.h"

namespace {

// The path from its third byte on: "\marvosk" from "D:\marvosk".
std::string WithoutDrive(const std::string& path) { return path.size() > 2 ? path.substr(2) : std::string(); }

// The numbering queries take the path's three-character drive root.
int Disk(const std::string& path) {
  // The query rewrites its argument to "D:", so it gets a copy and the caller's path stays whole.
  std::string drive = path.substr(0, 3);
  return ActiveDeployActions().ghostDiskNumber(drive);
}
int Partition(const std::string& path) {
  std::string drive = path.substr(0, 3);
  return ActiveDeployActions().partitionNumber(drive);
}
std::string SystemRoot() { return ActiveDeployActions().systemDriveRoot(); }

// Disk 2, partition 1 is written "2:1"; an unchecked failed query shows as "-1".
std::string Named(GhostPartition p) { return std::to_string(p.disk) + ":" + std::to_string(p.partition); }

}  // namespace

bool FitsGhostOperand(const std::string& text) {
  static const char kCuts[] = " ,=|&<>^%\"";
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // 0x80 and 0xFF never lead a pair, and a lead byte at the very end has no trail byte to
      // take.
      if (c == 0x80 || c == 0xFF || i + 1 == text.size()) return false;
      const unsigned char t = static_cast<unsigned char>(text[i + 1]);
      if (t < 0x40 || t == 0x7F || t == 0xFF || t == '\\' || t == '|') return false;
      i += 2;
      continue;
    }
    // sizeof kCuts - 1 leaves the array's closing zero out of the set that memchr searches.
    if (c < 0x20 || c == 0x7F || std::memchr(kCuts, c, sizeof kCuts - 1)) return false;
    ++i;
  }
  return true;
}

std::string FirstCharacterDosSplits(const std::string& text) {
  // Example: for "a" followed by the bytes 83 7C, 'a' is passed over and 83 starts a pair whose
  // second byte is 0x7C, so those two bytes are returned.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) < 0x80) continue;
    if (text[i + 1] == '\\' || text[i + 1] == '|') return text.substr(i, 2);
    ++i;
  }
  return std::string();
}

bool FitsDosLine(const std::string& line) { return line.size() <= kDosLineMax; }

std::string GhostLineTooLongText(const char* whatIsTooLong, size_t lineLength) {
  return std::string(whatIsTooLong) + "太长：重启后要执行的 Ghost 命令有 " + std::to_string(lineLength) +
         " 个字节，而 DOS 最多只能执行 " + std::to_string(kDosLineMax) + " 个字节，Ghost 将无法运行。";
}

std::string ReinstallGhostLine(GhostPartition data, const std::string& dataDirectory, const std::string& section,
                               int systemPartition) {
  // Example: data {2,1}, directory "D:\img", section "w7" and system partition 1 give "ghost.exe
  // -clone,mode=pload,src=2:1\img\w7.gho:1,dst=1:1 -fx -sure -rb"; the destination disk is always
  // written as 1.
  return "ghost.exe -clone,mode=pload,src=" + Named(data) + WithoutDrive(dataDirectory) + "\\" + section +
         ".gho:1,dst=1:" + std::to_string(systemPartition) + " -fx -sure -rb";
}

std::string SystemBackupGhostLine(GhostPartition system, GhostPartition data, const std::string& dataDirectory) {
  // The dump destination is a file name, so unlike the loads no ":1" follows it.
  return "ghost.exe -nousb -clone,mode=pdump,src=" + Named(system) + ",dst=" + Named(data) +
         WithoutDrive(dataDirectory) + "\\qrx.gho -sure -fro -rb -z";
}

std::string SystemRestoreGhostLine(GhostPartition image, const std::string& imagePath, GhostPartition system) {
  return "ghost.exe -clone,mode=pload,src=" + Named(image) + WithoutDrive(imagePath) + ":1,dst=" + Named(system) +
         " -fx -sure -rb";
}

// Each number is queried in its own statement so the queries run in the line's order.
std::string BuildReinstallGhostCommand() {
  GhostPartition data;
  data.disk = Disk(*DataDirectory);
  data.partition = Partition(*DataDirectory);
  // Only the partition is queried because the line names disk 1 for the destination.
  int systemPartition = Partition(SystemRoot());
  return ReinstallGhostLine(data, *DataDirectory, *SelectedSection, systemPartition);
}

std::string BuildSystemBackupGhostCommand() {
  GhostPartition system, data;
  // SystemRoot is read again for each query, so both numbers come from the same call pattern as
  // the data partition's.
  system.disk = Disk(SystemRoot());
  system.partition = Partition(SystemRoot());
  data.disk = Disk(*DataDirectory);
  data.partition = Partition(*DataDirectory);
  return SystemBackupGhostLine(system, data, *DataDirectory);
}

std::string BuildSystemRestoreGhostCommand(const std::string& imagePath) {
  GhostPartition image, system;
  image.disk = Disk(imagePath);
  image.partition = Partition(imagePath);
  system.disk = Disk(SystemRoot());
  system.partition = Partition(SystemRoot());
  return SystemRestoreGhostLine(image, imagePath, system);
}
