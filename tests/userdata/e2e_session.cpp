/*
 * Builds and reads file trees on disk, finds the test prefix's user folders and backup root, and
 * drives a running program through its windows. ReadTree walks a folder into a map from relative
 * path to bytes, and WriteTree creates each parent level before it writes a file.
 * UserFolders::Resolve must succeed before Backup, User or Clear are used, since it fills the
 * paths they build on. ProgramSession::Start launches the program with a per-test trace file and
 * extra environment variables, then waits for its start-up writes. The other members post messages
 * to the program's windows and poll its trace or control properties.
 */
#include "e2e_session.h"

#include <shlobj.h>

#include "kit/control.h"
#include "support/test_paths.h"

namespace tp = testing_paths;

namespace userdata_e2e {

namespace {
// Each level adds its name plus a backslash to rel, so keys read like "工作\二〇一三\计划.txt"; a folder
// that cannot be listed adds nothing.
void Walk(const std::string& dir, const std::string& rel, Tree& out) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string n = fd.cFileName;
    if (n == "." || n == "..") continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) Walk(dir + "\\" + n, rel + n + "\\", out);
    else out[rel + n] = tp::ReadFileBytes(dir + "\\" + n);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

std::string NoSlash(const std::string& dir) {
  return (!dir.empty() && dir.back() == '\\') ? dir.substr(0, dir.size() - 1) : dir;
}

std::string Special(int id) {
  char path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, path, id, FALSE)) return std::string();
  return std::string(path) + "\\";
}
}  // namespace

Tree ReadTree(const std::string& dir) {
  Tree out;
  Walk(NoSlash(dir), "", out);
  return out;
}

void WriteTree(const std::string& dir, const Tree& files) {
  for (const auto& [rel, bytes] : files) {
    std::string path = NoSlash(dir) + "\\" + rel;
    // The search starts at index 3 to pass the drive root, so "C:\a\b\f.txt" makes "C:\a" and then
    // "C:\a\b"; levels that already exist just fail and are ignored.
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
      CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    tp::WriteFileBytes(path, bytes);
  }
}

void EmptyFolder(const std::string& dir) {
  WIN32_FIND_DATAA fd;
  std::string base = NoSlash(dir);
  HANDLE h = FindFirstFileA((base + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string n = fd.cFileName;
    if (n != "." && n != "..") tp::RemoveTree(base + "\\" + n);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

// The count includes partial copies; only names ending in ".tvpart" count as partial.
int CountFiles(const std::string& dir, int* partial) {
  Tree t = ReadTree(dir);
  if (partial) {
    *partial = 0;
    for (auto& [rel, bytes] : t)
      if (rel.size() > 7 && rel.compare(rel.size() - 7, 7, ".tvpart") == 0) ++*partial;
  }
  return static_cast<int>(t.size());
}

bool UserFolders::Resolve(std::string* why) {
  documents = Special(CSIDL_PERSONAL);
  favorites = Special(CSIDL_FAVORITES);
  desktop = Special(CSIDL_DESKTOPDIRECTORY);
  for (const std::string* d : {&documents, &favorites, &desktop}) {
    DWORD attr = GetFileAttributesA(NoSlash(*d).c_str());
    // Wine links these to the Linux home unless the prefix made them real folders.
    if (d->rfind("C:\\users\\", 0) != 0 || attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_REPARSE_POINT)) {
      *why = "not a plain folder of the test prefix: " + *d;
      return false;
    }
  }
  CreateDirectoryA("D:\\marvosk", nullptr);  // makes the program choose D:\marvosk
  backupRoot = "D:\\marvosk\\备份资料";
  CreateDirectoryA(backupRoot.c_str(), nullptr);
  // Only this check tells whether drive D: exists, since both CreateDirectoryA results are
  // ignored.
  if (!tp::FileExists(backupRoot)) {
    *why = "no drive D: in the test prefix";
    return false;
  }
  return true;
}

// category 0, 1 and 2 map to documents, favorites and desktop, in the same order as User.
std::string UserFolders::Backup(int category) const {
  static const char* const names[] = {"我的文档", "我的收藏夹", "系统桌面"};
  return backupRoot + "\\" + names[category] + "\\";
}

std::string UserFolders::User(int category) const {
  const std::string* dirs[] = {&documents, &favorites, &desktop};
  return *dirs[category];
}

void UserFolders::Clear() const {
  for (int c = 0; c < 3; ++c) {
    EmptyFolder(User(c));
    tp::RemoveTree(NoSlash(Backup(c)));
  }
}

// A still-running program gets WM_CLOSE on its main window and up to 10 s to exit before it is
// killed.
ProgramSession::~ProgramSession() {
  if (!app_.Running()) return;
  if (main_) PostMessageA(main_, WM_CLOSE, 0, 0);
  if (!app_.WaitExit(10000)) app_.Kill();
}

bool ProgramSession::Start(const std::string& name) {
  // The scratch folder is named after the test, so each test reads only its own trace.
  trace_ = tp::ScratchDir("userdata_e2e_" + name) + "\\trace.txt";
  // The catalog refresh after a pre-install run asks no one: the network check answers offline.
  e2e::EnvList env = e2e::OfflineEnv();
  env.insert(env.end(), {{"TOLVRIK_TRACE_FILE", trace_}, {"TOLVRIK_TEST_HOOKS", "1"}, {"TOLVRIK_RECORD_ONLY", "1"}});
  if (!app_.Start(tp::BinDir() + "\\Tolvrik.exe", env)) return false;
  main_ = app_.WaitForWindow("Tolvrik一键重装系统");
  // The start-up's own writes (carried files, the desktop shortcut) come after the first
  // paint; tests look at the user's folders only once they are done.
  return main_ && e2e::WaitUntil([&] { return IsWindowVisible(main_) != FALSE; }, 15000) &&
         e2e::WaitUntil([&] {
           std::string t = Trace();
           return t.find("Shortcut ") != std::string::npos && t.find("CarriedComponentsWritten") != std::string::npos;
         }, 15000);
}

std::string ProgramSession::Trace() const { return tp::ReadFileBytes(trace_); }

void ProgramSession::ShowPage(int page) const {
  PostMessageA(main_, RegisterWindowMessageA("TolvrikShowPage"), page, 0);
}

// The window is returned once found, even if it has not become visible within 5 s.
HWND ProgramSession::OpenDataWindow(bool backup) {
  ShowPage(7);
  HWND tile = e2e::FindControl(main_, backup ? "图片按钮EX9" : "图片按钮EX10");
  if (!tile) return nullptr;
  e2e::WaitUntil([&] { return IsWindowVisible(tile) != FALSE; }, 5000);
  e2e::Click(tile);
  HWND w = app_.WaitForWindow(backup ? "备份资料" : "恢复资料");
  if (w) e2e::WaitUntil([&] { return IsWindowVisible(w) != FALSE; }, 5000);
  return w;
}

HWND ProgramSession::WaitForBox(int timeoutMs) { return app_.WaitForWindow("信息：", timeoutMs); }

void ProgramSession::Confirm(HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); }

// The value is the kit::kValueProp property read as an integer, or -1 when no control has that
// name.
int ProgramSession::Value(HWND top, const std::string& control) {
  HWND h = e2e::FindControl(top, control);
  return h ? static_cast<int>(reinterpret_cast<intptr_t>(GetPropA(h, kit::kValueProp))) : -1;
}

// Returns false when the box is missing or does not report 1 within 5 s.
bool ProgramSession::Tick(HWND top, const std::string& box) {
  HWND h = e2e::FindControl(top, box);
  if (!h) return false;
  e2e::Click(h);
  return e2e::WaitUntil([&] { return Value(top, box) == 1; }, 5000);
}

}  // namespace userdata_e2e
