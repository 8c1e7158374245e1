#include "deploy/ghost_commands.h"

#include "app/globals.h"
#include "deploy/deploy_actions.h"

namespace {

// The three-character drive root of a path, as the numbering queries take it.
std::string DriveOf(const std::string& path) { return path.substr(0, 3); }
// The path from its third byte on: "\marvosk" from "D:\marvosk".
std::string WithoutDrive(const std::string& path) { return path.size() > 2 ? path.substr(2) : std::string(); }

std::string Disk(const std::string& path) {
  std::string drive = DriveOf(path);
  return std::to_string(ActiveDeployActions().ghostDiskNumber(drive));
}
std::string Partition(const std::string& path) {
  std::string drive = DriveOf(path);
  return std::to_string(ActiveDeployActions().partitionNumber(drive));
}
std::string SystemRoot() { return ActiveDeployActions().systemDriveRoot(); }

}  // namespace

// Each piece is appended in its own statement so the queries run in the line's order.
std::string BuildReinstallGhostCommand() {
  const std::string& data = *DataDirectory;
  std::string line = "ghost.exe -clone,mode=pload,src=";
  line += Disk(data);
  line += ":";
  line += Partition(data);
  line += WithoutDrive(data);
  line += "\\" + *SelectedSection + ".gho:1,dst=1:";
  line += Partition(SystemRoot());
  line += " -fx -sure -rb";
  return line;
}

std::string BuildSystemBackupGhostCommand() {
  const std::string& data = *DataDirectory;
  std::string line = "ghost.exe -nousb -clone,mode=pdump,src=";
  line += Disk(SystemRoot());
  line += ":";
  line += Partition(SystemRoot());
  line += ",dst=";
  line += Disk(data);
  line += ":";
  line += Partition(data);
  line += WithoutDrive(data);
  line += "\\qrx.gho -sure -fro -rb -z";
  return line;
}

std::string BuildSystemRestoreGhostCommand(const std::string& imagePath) {
  std::string line = "ghost.exe -clone,mode=pload,src=";
  line += Disk(imagePath);
  line += ":";
  line += Partition(imagePath);
  line += WithoutDrive(imagePath);
  line += ":1,dst=";
  line += Disk(SystemRoot());
  line += ":";
  line += Partition(SystemRoot());
  line += " -fx -sure -rb";
  return line;
}
