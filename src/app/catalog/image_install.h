// Installing a catalog system: download its image with progress on page 5, then the reboot prompt.
#pragma once
#include <string>

inline constexpr char kNoDownloadAddressText[] = "获取系统下载地址失败！重启软件重试！";
inline constexpr char kNoResolveAddressText[] = "获取系统解析网址地址失败！重启软件重试！";
inline constexpr char kUnsafeSectionText[] = "系统名称含有不允许的字符，已拒绝下载和安装！";

// True when `path` is a regular file with at least one byte: only then is the image there.
bool IsPresentImage(const std::string& path);
// The message for a task that failed, naming the engine's error text.
std::string DownloadFailedText(const std::string& engineError);
// The balloon tip shown when an install starts.
std::string InstallBalloonText();
// A percent with exactly two decimals (halves away from zero) and "%".
std::string PercentText(float percent);

// Cell-button event of 超级列表框EX1 (row and column from 1): column 4 installs that row.
void OnCatalogCellButtonClicked(int row, int column);
// Installs SelectedSection: waits for its download, then opens the reboot prompt.
void StartSelectedSystemInstall();
// Tick of 时钟1: shows the task's progress; stops the timer when it completes or fails.
void OnDownloadProgressTimer();
