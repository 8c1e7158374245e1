// Placeholders until the deployment windows are built; this file goes away with them.
#include "deploy/deploy_windows.h"

void ShowRebootPrompt() {}
void ShowSystemBackupWindow() {}
void ShowSystemRestoreWindow() {}
