// Drive numbering as Ghost counts it, and the Windows version code that picks the boot entry.
#pragma once
#include <string>

// Both take a drive text whose first character is the drive letter ("D:\") and leave the
// caller's variable as that letter and ":" ("D:"); -1 when the volume cannot be opened or queried.
int GetGhostDiskNumber(std::string& drive);  // physical disk number + 1
int GetPartitionNumber(std::string& drive);  // partition number on its disk, from 1

// 1..6 for Windows 5.0, 5.1, 5.2, 6.0, 6.1, 6.2; -1 for any other version.
int GetWindowsVersionCode();
// The same code for a value as GetVersion returns it.
int WindowsVersionCodeOf(unsigned long getVersionResult);

// True when the disk that holds the Windows directory is partitioned GPT, which Windows
// boots only in UEFI mode; false for MBR and when the layout cannot be read.
bool SystemDiskIsGpt();

// Where the whole path `path` ("D:\img\x.gho") leaves its drive's own volume: the first
// folder along it, or the file, that is a junction, mount point or symbolic link (Windows
// follows them; Ghost, after the restart, looks for the path on the partition itself); else
// what GetVolumePathNameA gives. Empty when the volume cannot be read.
std::string VolumePathOf(const std::string& path);
// Creates the folder `path` (its parent must exist); true when it is a folder afterwards.
bool MakeFolder(const std::string& path);
