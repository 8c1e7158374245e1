// The framework's system-information record: twelve texts and three numbers.
#pragma once
#include <string>

namespace kit {

struct SystemInfo {
  std::string osName;  // first member: the operating-system name
  std::string osVersion, osBuild, servicePack, computerName, userName, windowsDir, systemDir,
      tempDir, cpuName, cpuVendor, screenSize;
  int cpuCount = 0;
  int memoryMiB = 0;
  int osBits = 0;
};

// Fills the record from the running system.
SystemInfo ReadSystemInfo();

}  // namespace kit
