// The deployment's modal windows. The system backup and restore windows are opened from the
// tools tiles through OpenSystemBackupWindow and OpenSystemRestoreWindow (app/handlers.h).
#pragma once

// "系统即将重新启动": counts down, then deploys the reinstall of SelectedSection and starts
// "shutdown -r -s". Returns when the prompt has closed.
void ShowRebootPrompt();
