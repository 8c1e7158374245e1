// Runs the client in a process of its own, for what ends or loses a process:
//   download_child library <path>   load the library from <path> and start the engine
//   download_child init-and-wait    start the engine, then wait until killed
#include <windows.h>

#include <string>

#include "download/download_engine.h"
#include "download/xl_library.h"

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  DownloadEngine engine;
  if (mode == "library" && argc > 2) {
    xl::SetLibraryPathForTesting(argv[2]);
    engine.Init();  // a missing library or function ends the process before this returns
    return 0;
  }
  if (mode == "init-and-wait") {
    if (engine.Init() != 1) return 3;
    Sleep(INFINITE);
  }
  return 2;
}
