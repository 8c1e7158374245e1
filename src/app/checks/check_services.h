// The outside world of the check rows, replaceable by tests: the pacing waits, the system
// tests and the engine start.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/checks/check_view.h"

namespace checks {

struct CheckServices {
  std::function<void(int ms)> delay;                          // DelayWithMessagePump
  std::function<std::vector<std::string>()> listFixedDrives;  // "C:", "D:", ...
  std::function<int()> isUserAnAdmin;
  std::function<bool(const std::string& path)> pathExists;    // a file or a folder
  std::function<int()> initDownloadEngine;                    // Engine->Init()
  std::function<void(const std::string& text)> showMessage;   // message box "信息："
  std::function<void(CheckPage page)> startInfoWorker;
};

CheckServices DefaultCheckServices();
CheckServices& Services();
void SetCheckServices(const CheckServices& services);

// Letters A to Z whose drive type is fixed, each as the letter and a colon.
std::vector<std::string> ListFixedDrives();
// IsUserAnAdmin of shell32, looked up by name.
int CallIsUserAnAdmin();
// True when a search for the path finds a file or a folder.
bool PathExistsBySearch(const std::string& path);

}  // namespace checks
