// The deployment's modal windows, opened by the main window's flows.
#pragma once

// "系统即将重新启动": counts down, then deploys the reinstall of SelectedSection.
void ShowRebootPrompt();
// "系统备份" and "还原系统", opened from the tools tiles.
void ShowSystemBackupWindow();
void ShowSystemRestoreWindow();
