// Handlers and rows of the two check pages: page 2 (reinstall road) and page 6 (tools road).
// All run on the UI thread; a run is one nested call that returns when it passed or failed.
#pragma once

// Page 1's start button: guard, page 2, reset, then the three rows.
void OnStartCheckClicked();
void RunHardwareCheck();
void RunComponentCheck();
void RunDownloadEngineCheck();

// The tools navigation button: guard, reset, page 6, then the two rows.
void OnToolsTabClicked();
void RunToolsHardwareCheck();
void RunToolsSoftwareCheck();
