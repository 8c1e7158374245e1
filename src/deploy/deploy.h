// The three deployments: boot files, the Ghost command file C:\ghostwj.bat (read back), a
// boot entry, then the restart requests. Each returns true when it ran, false when it was
// refused: stand-in boot files outside record-only mode, an unsafe section name, an image
// path or data directory that cannot stand unquoted in the command line, an image path that
// is not a whole "D:\folder\file" path or leads through a link or mount point, unreadable
// disk numbers, a reinstall whose system drive is not on Ghost disk 1, an image or backup on
// the partition being overwritten or saved, a missing restore image, a GPT system disk, a
// line too long for DOS, a backup folder that could not be created, a boot file or command
// file that could not be written (the command file is then removed where it can be), a boot
// entry that was not made, or a deployment already armed in this process. The user is told
// why; no boot entry is left behind.
#pragma once
#include <string>

inline constexpr char kStandInPayloadText[] =
    "本程序的启动文件（引导程序、DOS 启动盘、Ghost）是开发用的替代文件，重启后无法完成操作，本次操作已取消，未做任何改动。";
inline constexpr char kAlreadyArmedText[] =
    "已有一项系统操作部署完成，需要重新启动计算机才能完成它。请先重新启动计算机，本次操作未执行。";
inline constexpr char kRestartRefusedText[] =
    "操作已部署完成，但 Windows 拒绝了重新启动的请求。请手动重新启动计算机以完成本次操作。";
// The message when a boot file did not take the library's bytes (`path` names it).
std::string BootFileFailedText(const std::string& path);
// The message when the boot entry was not made (XP: boot.ini; else the boot configuration).
std::string BootEntryFailedText(bool xp);
// The message when C:\ghostwj.bat could not be written and read back as written.
std::string CommandFileFailedText(const std::string& path);
// The message when the system backup's folder (the data directory) could not be created.
std::string DataFolderFailedText(const std::string& folder);

bool DeployReinstall();
bool DeploySystemBackup();
bool DeploySystemRestore(const std::string& imagePath);

// True once a deployment has begun (being checked, running or armed).
bool DeploymentStarted();
// True while a deployment call has not returned yet: from its checks to its restart requests
// or its refusal, message boxes included. It dispatches window messages all that time.
bool DeploymentRunning();
// Runs `fn` once, right after the running deployment call has returned (its outcome is then
// whole: armed with the restarts requested, or refused); at once when none runs. A later call
// before that replaces `fn`.
void RunAfterDeployment(void (*fn)());
// Tests: forget an earlier deployment of this process.
void ResetDeploymentGuardForTest();
