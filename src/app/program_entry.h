#pragma once
// The program's entry into its own code: globals, main window, message loop.
int ProgramEntry();
