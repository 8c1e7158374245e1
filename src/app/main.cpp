/*
 * Hands ProgramEntry's result to kit::ExitProgram as the exit code.
 */
#include <windows.h>

#include "app/program_entry.h"
#include "kit/framework.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int rc = ProgramEntry();
  kit::ExitProgram(static_cast<unsigned>(rc));
}
