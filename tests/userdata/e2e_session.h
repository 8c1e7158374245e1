// End-to-end helpers for the user-data copying: the test prefix's user folders and data
// directory, and a running program with its tools and pre-install pages.
#pragma once
#include <windows.h>

#include <map>
#include <string>

#include "support/app_driver.h"

namespace userdata_e2e {

// Relative path -> bytes of every file below a folder.
using Tree = std::map<std::string, std::string>;
Tree ReadTree(const std::string& dir);
void WriteTree(const std::string& dir, const Tree& files);
// Removes everything below a folder, keeping the folder.
void EmptyFolder(const std::string& dir);
// Number of files below a folder, and of partial copies among them.
int CountFiles(const std::string& dir, int* partial = nullptr);

// The prefix's My Documents, Favorites and Desktop and the backup folders under D:\marvosk.
struct UserFolders {
  std::string documents, favorites, desktop;  // each ending with a backslash
  std::string backupRoot;                     // D:\marvosk\备份资料
  // False (with the reason) unless the three are plain folders inside the Wine prefix.
  bool Resolve(std::string* why);
  std::string Backup(int category) const;  // the category's backup folder, with a backslash
  std::string User(int category) const;
  void Clear() const;
};

class ProgramSession {
 public:
  ~ProgramSession();
  bool Start(const std::string& name);
  HWND Main() const { return main_; }
  e2e::AppDriver& App() { return app_; }
  std::string Trace() const;
  void ShowPage(int page) const;
  // Opens "备份资料" (backup) or "恢复资料" from the tools page; null when it does not open.
  HWND OpenDataWindow(bool backup);
  // The completion box, once shown.
  HWND WaitForBox(int timeoutMs);
  HWND FindBoxQuietly() const { return app_.FindWindowByCaption("信息："); }
  static void Confirm(HWND box);
  // Ticks a check box by clicking it and waits until the program reports it ticked.
  static bool Tick(HWND top, const std::string& box);
  static int Value(HWND top, const std::string& control);  // the control's published value

 private:
  e2e::AppDriver app_;
  HWND main_ = nullptr;
  std::string trace_;
};

}  // namespace userdata_e2e
