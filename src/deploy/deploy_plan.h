// What a deployment checks before it writes anything, and the command line it then writes.
#pragma once
#include <string>

enum class DeployKind { Reinstall, Backup, Restore };

struct DeployPlan {
  std::string line;     // the Ghost command line, built from the checked numbers
  std::string refusal;  // non-empty: why the deployment must not run (shown to the user)
};

// A system disk partitioned GPT starts only in UEFI mode, where the boot manager cannot start
// the payload's boot-sector entry.
inline constexpr char kUefiText[] =
    "这台电脑以 UEFI 模式启动（系统盘是 GPT 分区），而重启后的 Ghost 需要以传统 BIOS（MBR）方式启动，"
    "一键重装、系统备份和系统还原都无法在这台电脑上使用";

// Queries each partition the line names once, in the line's order, checks them and builds
// the line from those same numbers, so nothing that changes meanwhile can reach the line.
DeployPlan PlanDeployment(DeployKind kind, const std::string& imagePath);

// Checked at the install button, before a download: why this machine or this system's line
// cannot be deployed (UEFI start, a Ghost line DOS would cut), or empty.
std::string ReinstallRefusalBeforeDownload();
