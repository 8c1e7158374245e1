// Every event handler of the main window, by feature. The window's description binds them
// by control name (main_window.cpp).
#pragma once

// Navigation, tools tiles, web site, tray and exit (navigation.cpp).
void OnReinstallTabClicked();            // 图片按钮EX3
void OnToolsNextClicked();               // 图片按钮EX8
void OnDataBackupTileClicked();          // 图片按钮EX9
void OnDataRestoreTileClicked();         // 图片按钮EX10
void OnSystemBackupTileClicked();        // 图片按钮EX11
void OnSystemRestoreTileClicked();       // 图片按钮EX12
void OnSiteButtonClicked();              // 图片按钮EX13
void OnFooterSiteLinkClicked();          // 标签EX38
void OnDataDirLabelClicked();            // 标签EX8
void OnFrameControlButton(int number);   // 窗口EX1 control buttons
void OnFrameEvent0(int value);           // 窗口EX1 other event
void OnTrayEvent(int kind);              // tray icon: 1 left up, 2 double-click, 3 right up
void ShowMainWindow();                   // tray menu "显示主界面"
void OnTrayMenuVisitSite();              // tray menu "访问Tolvrik官网"
void OnTrayMenuExit();                   // tray menu "退出程序"
bool OnMainWindowClosing();              // true allows the close
void OnMainWindowDestroyed();
// An exit or close taken while a deployment ran is held, then posted to the main window
// with this registered message once the deployment has returned.
unsigned HeldExitMessage();
void OnHeldExitResumed();

// Start-up (startup.cpp).
void OnMainWindowCreated();

// Reinstall checks, page 2.
void OnStartCheckClicked();              // 图片按钮EX1
// Tools checks, page 6.
void OnToolsTabClicked();                // 图片按钮EX4
// Pre-install backup, page 3.
void OnInstallNextClicked();             // 图片按钮EX6
void OnPreInstallBackupClicked();        // 图片按钮EX7
// Catalog, page 4.
void OnRefreshCatalogClicked();          // 按钮EX1
// Image download, page 5.
void OnCatalogCellButtonClicked(int row, int column);  // 超级列表框EX1 button cells
void OnDownloadProgressTimer();          // 时钟1
// Share panel.
void OnShareLinkClicked();               // 标签EX37

// The tools windows the tiles open modally (each returns when its window has closed).
void OpenDataBackupWindow();             // "备份资料"
void OpenDataRestoreWindow();            // "恢复资料"
// Tests: runs on a data window's worker between its last file and its ending.
using DataWindowFinishHook = void (*)();
void SetDataWindowFinishHookForTests(DataWindowFinishHook hook);
void OpenSystemBackupWindow();           // "系统备份"
void OpenSystemRestoreWindow();          // "还原系统"
