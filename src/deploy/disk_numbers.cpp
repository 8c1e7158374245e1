/*
 * Asks the storage driver for the disk and partition numbers of a drive's volume, which the
 * numbering functions hand on with the disk counted from 1, and reads the system disk's partition
 * style through IOCTL_DISK_GET_DRIVE_LAYOUT_EX. It also turns GetVersion's low word into a small
 * version code, finds where a path leaves its drive's volume by testing each folder prefix for a
 * reparse point, and creates folders. Each query opens its own handle and closes it before
 * returning, so no state is kept between calls.
 */
#include "deploy/disk_numbers.h"

#include <windows.h>
#include <winioctl.h>

#include <cmath>
#include <vector>

#include "app/system_paths.h"

namespace {

// Fills `number` for the volume of the drive letter; false when the volume cannot be read.
bool QueryDeviceNumber(std::string& drive, STORAGE_DEVICE_NUMBER& number) {
  // The caller's string is rewritten here, so "D:\img" leaves the caller holding "D:".
  drive = drive.substr(0, 1) + ":";
  // "\\.\D:" names the volume device itself, not its root folder, which is why no trailing
  // backslash follows.
  std::string volume = "\\\\.\\" + drive;
  HANDLE h = CreateFileA(volume.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  number = {};
  DWORD returned = 0;
  BOOL ok = DeviceIoControl(h, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number, sizeof number, &returned,
                            nullptr);
  CloseHandle(h);
  return ok != FALSE;
}

}  // namespace

int GetGhostDiskNumber(std::string& drive) {
  STORAGE_DEVICE_NUMBER n;
  if (!QueryDeviceNumber(drive, n)) return -1;
  // The driver counts disks from 0 and the returned number from 1, so PhysicalDrive0 gives 1.
  return static_cast<int>(n.DeviceNumber) + 1;
}

int GetPartitionNumber(std::string& drive) {
  STORAGE_DEVICE_NUMBER n;
  if (!QueryDeviceNumber(drive, n)) return -1;
  return static_cast<int>(n.PartitionNumber);
}

int WindowsVersionCodeOf(unsigned long getVersionResult) {
  // GetVersion keeps the major version in the low byte and the minor in the next one: low word
  // 0x0106 gives 6 and 1, version 6.1, code 5.
  unsigned major = getVersionResult & 0xFF;
  unsigned minor = (getVersionResult >> 8) & 0xFF;
  double version = major + minor / 10.0;
  static const double kKnown[] = {5.0, 5.1, 5.2, 6.0, 6.1, 6.2};
  for (int i = 0; i < 6; ++i) {
    // The tolerance is needed because values such as 5.1 have no exact double; a two-digit minor
    // such as 10 would give major + 1.0 and match nothing meant for it.
    if (std::fabs(version - kKnown[i]) <= 1e-7) return i + 1;
  }
  return -1;
}

int GetWindowsVersionCode() { return WindowsVersionCodeOf(GetVersion()); }

bool SystemDiskIsGpt() {
  std::string drive = GetSystemDriveRoot().substr(0, 3);
  STORAGE_DEVICE_NUMBER n;
  if (!QueryDeviceNumber(drive, n)) return false;
  // The volume's device number names the physical disk: 0 opens "\\.\PhysicalDrive0".
  const std::string disk = "\\\\.\\PhysicalDrive" + std::to_string(n.DeviceNumber);
  HANDLE h = CreateFileA(disk.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // Room for the header and 128 partitions, the most a GPT disk holds by default; only the
  // style is read.
  std::vector<DRIVE_LAYOUT_INFORMATION_EX> layout(129);
  DWORD returned = 0;
  BOOL ok = DeviceIoControl(h, IOCTL_DISK_GET_DRIVE_LAYOUT_EX, nullptr, 0, layout.data(),
                            static_cast<DWORD>(layout.size() * sizeof layout[0]), &returned, nullptr);
  CloseHandle(h);
  // PartitionStyle is the structure's first DWORD, so at least that many returned bytes show it
  // was filled.
  return ok && returned >= sizeof(DWORD) && layout[0].PartitionStyle == PARTITION_STYLE_GPT;
}

std::string VolumePathOf(const std::string& path) {
  // GetVolumePathNameA alone misses some: Wine answers "D:\" for a file below a linked folder.
  for (size_t end = path.find('\\', 3);; end = path.find('\\', end + 1)) {
    const std::string part = path.substr(0, end);
    const DWORD attr = GetFileAttributesA(part.c_str());
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_REPARSE_POINT)) return part;
    if (end == std::string::npos) break;
  }
  char volume[MAX_PATH + 1] = {};
  if (!GetVolumePathNameA(path.c_str(), volume, sizeof volume)) return std::string();
  return volume;
}

bool MakeFolder(const std::string& path) {
  // The result is not checked because a folder that already exists also counts; the attribute test
  // decides.
  CreateDirectoryA(path.c_str(), nullptr);
  const DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}
