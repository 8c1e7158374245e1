// The rows of the two check pages: page 2 (reinstall road) and page 6 (tools road). Their
// start handlers, OnStartCheckClicked and OnToolsTabClicked, are declared in app/handlers.h.
// All run on the UI thread; a run is one nested call that returns when it passed or failed.
#pragma once
#include "app/handlers.h"

void RunHardwareCheck();
void RunComponentCheck();
void RunDownloadEngineCheck();

void RunToolsHardwareCheck();
void RunToolsSoftwareCheck();
