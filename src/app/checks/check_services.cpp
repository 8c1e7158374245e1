/*
 * Supplies the real system calls behind CheckServices and keeps the single instance the check rows
 * use. Services builds it from DefaultCheckServices on first use. SetCheckServices overwrites all
 * seven members at once.
 */
#include "app/checks/check_services.h"

#include <windows.h>

#include "app/checks/system_info_labels.h"
#include "app/globals.h"
#include "app/message_pump.h"
#include "app/system_paths.h"
#include "kit/message_box.h"

namespace checks {

std::vector<std::string> ListFixedDrives() {
  std::vector<std::string> drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    char root[4] = {letter, ':', '\\', '\0'};
    // GetDriveTypeA takes the root "X:\"; the stored entry drops the backslash.
    if (GetDriveTypeA(root) == DRIVE_FIXED) drives.push_back(std::string{letter, ':'});
  }
  return drives;
}

int CallIsUserAnAdmin() {
  using IsUserAnAdminFn = BOOL(WINAPI*)();
  // Looked up on the first call only; later calls reuse the pointer.
  static auto fn = RequireSystemFunction<IsUserAnAdminFn>("shell32.dll", "IsUserAnAdmin");
  return fn();
}

bool PathExistsBySearch(const std::string& path) {
  WIN32_FIND_DATAA found;
  // The path goes in as a search pattern, so wildcard characters in it match any entry.
  HANDLE h = FindFirstFileA(path.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

CheckServices DefaultCheckServices() {
  CheckServices s;
  s.delay = [](int ms) { DelayWithMessagePump(ms); };
  s.listFixedDrives = ListFixedDrives;
  s.isUserAnAdmin = CallIsUserAnAdmin;
  s.pathExists = PathExistsBySearch;
  // With no engine this gives 0, which the engine row treats as a failed start.
  s.initDownloadEngine = [] { return Engine ? Engine->Init() : 0; };
  s.showMessage = [](const std::string& text) { kit::MsgBox(text); };
  s.startInfoWorker = StartInfoWorker;
  return s;
}

CheckServices& Services() {
  static CheckServices services = DefaultCheckServices();
  return services;
}

void SetCheckServices(const CheckServices& services) { Services() = services; }

}  // namespace checks
