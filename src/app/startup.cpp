/*
 * Fills the main window at creation: fixed texts, the carried components' extraction, the data
 * directory, the system information, the row icon, the tray handler and the four catalog columns.
 * The tray icon and the desktop shortcut wait until the window's first paint, and the shortcut is
 * written on a worker thread of its own with COM initialised. The data directory comes from a scan
 * of drives D to Z through a DriveProbe, so tests can supply their own machine. The scan runs with
 * the system's critical-error boxes turned off.
 */
#include "app/startup.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <climits>
#include <memory>

#include "app/carried_components.h"
#include "app/globals.h"
#include "app/handlers.h"
#include "app/main_window.h"
#include "app/main_window_layout.h"
#include "kit/kit.h"
#include "kit/framework.h"
#include "kit/system_info.h"
#include "kit/test_hooks.h"

namespace {
const char kSite[] = "http://www.tolvrik.com";
const char kVersion[] = "2.2";
// A count in KiB, 5 × 1048576 = 5242880, well below the INT_MAX cap that ScanDrives puts on free
// space, so even a capped drive passes.
const long long kNeededKiB = 5LL * 1048576;  // 5 GiB
}  // namespace

std::string ProductSiteAddress() {
  std::string site = kit::EnvText("TOLVRIK_SITE");
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site.empty() ? kSite : site;
}

void OnMainWindowCreated() {
  *SiteAddress = ProductSiteAddress();
  *ProgramVersion = kVersion;
  *ProductName = kMainCaption;
  // The three globals are set before this call because InitMainWindow reads *ProgramVersion and
  // *ProductName.
  InitMainWindow();
  // Shell work is slow under some systems; it waits until the window has shown itself.
  std::string name = *ProductName;
  // The lambda holds its own copy of the name, so the deferred call does not depend on the global
  // at paint time.
  MainUi().AfterFirstPaint([name] { StartDesktopShortcut(name); });
}

namespace {
// Adds four columns in this order: picture, name, date and button. Their fonts and the button's
// skin are taken from controls of the window rather than set here.
void DefineCatalogColumns(kit::Window& ui) {
  kit::TextLook buttonLook = ui.Button("按钮EX1").Look();
  kit::TextLook labelLook = ui.Label("标签EX2").Look();
  kit::CatalogList& list = ui.CatalogList("超级列表框EX1");
  kit::ListColumn icon;
  icon.kind = kit::CellKind::Picture;
  icon.width = 79;
  icon.header = "列2";
  // 56 × 53 matches the size RowIconGroup is created with in InitMainWindow, so a row icon fills
  // its cell.
  icon.pictureWidth = 56;
  icon.pictureHeight = 53;
  list.AddColumn(icon);
  kit::ListColumn name;
  name.width = 450;
  name.header = "列3";
  name.look = buttonLook;
  name.color = 0xE4A43E;
  name.secondLook = labelLook;
  name.secondColor = 0x606060;
  list.AddColumn(name);
  kit::ListColumn date;
  date.width = 200;
  date.header = "列5";
  date.look = labelLook;
  date.color = 0x606060;
  date.secondLook = labelLook;
  date.secondColor = 0x606060;
  list.AddColumn(date);
  kit::ListColumn button;
  button.kind = kit::CellKind::Button;
  button.width = 120;
  button.header = "列6";
  button.look = buttonLook;
  button.color = 0xFFFFFF;
  button.buttonSkin = ui.Button("按钮EX2").Skin();
  button.buttonWidth = 96;
  button.buttonHeight = 32;
  list.AddColumn(button);
}
}  // namespace

void InitMainWindow() {
  kit::Window& ui = MainUi();
  ui.Label("标签EX35").SetText("版本：" + *ProgramVersion);
  StartCarriedComponentsExtraction();
  ui.ImageButton("图片按钮EX3").SetSelected(true);
  ui.ImageButton("图片按钮EX4").SetSelected(false);
  *DataDirectory = ChooseDataDirectory();
  *MachineInfo = kit::ReadSystemInfo();
  RowIconGroup->Create(56, 53);
  RowIconGroup->LoadFromBytes(kit::ResourceBytes("row_icon"));
  MainTray().OnEvent(OnTrayEvent);
  std::string tip = *ProductName;
  // Like the shortcut, the tray icon is added only after the first paint, with its tip text copied
  // now.
  ui.AfterFirstPaint([tip] { MainTray().Add(MainWindowHandle(), kit::SmallIcon("TRAYICON"), tip); });
  DefineCatalogColumns(ui);
  ui.Label("标签EX40").SetText(*ProductName);
}

DriveProbe MachineDriveProbe() {
  DriveProbe p;
  // FindFirstFileA matches a file as well as a folder, so a plain file named "X:\marvosk" also
  // counts as existing.
  p.exists = [](const std::string& path) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(path.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return true;
  };
  p.freeKiB = [](char letter) -> long long {
    std::string root = std::string(1, letter) + ":\\";
    ULARGE_INTEGER avail;
    BOOL ok = GetDiskFreeSpaceExA(root.c_str(), &avail, nullptr, nullptr);
    // The first figure is the space available to the calling user, divided into KiB; -1 on failure
    // falls below kNeededKiB, so that drive is passed over.
    return ok ? static_cast<long long>(avail.QuadPart / 1024) : -1;
  };
  // The result of CreateDirectoryA is ignored, so an existing folder or a failed create looks the
  // same to the caller.
  p.createFolder = [](const std::string& path) { CreateDirectoryA(path.c_str(), nullptr); };
  return p;
}

namespace {
// An empty card reader or optical drive must not bring up the system's "No disk" box: every
// probe of the scan runs with critical errors failed, and the caller's mode comes back after.
class CriticalErrorsFailed {
 public:
  // The first call turns on only the flag and returns the earlier mode. The second ORs that mode
  // back in, so the caller's other flags stay on during the scan.
  CriticalErrorsFailed() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {
    SetErrorMode(previous_ | SEM_FAILCRITICALERRORS);
  }
  ~CriticalErrorsFailed() { SetErrorMode(previous_); }
  CriticalErrorsFailed(const CriticalErrorsFailed&) = delete;
  CriticalErrorsFailed& operator=(const CriticalErrorsFailed&) = delete;

 private:
  UINT previous_;
};

// Two passes. An existing folder wins on any drive, whatever its free space: with E:\marvosk
// present and 10 GiB free on D, the result is E:\marvosk. Only when no drive has the folder does
// space decide.
std::string ScanDrives(const DriveProbe& probe) {
  for (char l = 'D'; l <= 'Z'; ++l) {
    std::string dir = std::string(1, l) + ":\\marvosk";
    if (probe.exists(dir)) return dir;
  }
  for (char l = 'D'; l <= 'Z'; ++l) {
    // The count is a 32-bit number of KiB; a larger drive counts as the largest, not as
    // a negative number.
    long long kib = probe.freeKiB(l);
    // A 3 TiB drive reports 3221225472 KiB, which is capped to INT_MAX and still passes the test
    // below.
    if (kib > INT_MAX) kib = INT_MAX;
    if (kib < kNeededKiB) continue;
    std::string dir = std::string(1, l) + ":\\marvosk";
    probe.createFolder(dir);
    probe.createFolder(dir + "\\备份资料");
    return dir;
  }
  // This fallback is neither checked for existence nor created.
  return "D:\\marvosk";
}
}  // namespace

std::string ChooseDataDirectory(const DriveProbe& probe) {
  // The guard lives until the scan returns, so the folder creations in the second pass are covered
  // too.
  CriticalErrorsFailed quiet;
  return ScanDrives(probe);
}

std::string ChooseDataDirectory() { return ChooseDataDirectory(MachineDriveProbe()); }

void CreateDesktopShortcut(const std::string& productName) {
  char desktop[MAX_PATH] = {};
  // With no desktop path the function returns without a shortcut and without any trace.
  if (!SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE)) return;
  std::string link = std::string(desktop) + "\\" + productName + ".lnk";
  std::string target = kit::ProgramFolder() + "\\" + kit::ProgramFileName();
  IShellLinkA* sl = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&sl))))
    return;
  sl->SetPath(target.c_str());
  sl->SetShowCmd(SW_SHOW);
  IPersistFile* pf = nullptr;
  if (SUCCEEDED(sl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf)))) {
    wchar_t wide[MAX_PATH * 2] = {};
    // IPersistFile::Save takes a wide path, so the ANSI link path is converted using the system
    // code page.
    MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH * 2);
    // Only a successful save is traced; a failed save ends silently.
    if (SUCCEEDED(pf->Save(wide, TRUE))) kit::TraceLine("Shortcut " + link);
    pf->Release();
  }
  sl->Release();
}

namespace {
DWORD WINAPI ShortcutThreadEntry(LPVOID param) {
  // The thread takes ownership of the string allocated by StartDesktopShortcut and frees it when
  // it returns.
  std::unique_ptr<std::string> name(static_cast<std::string*>(param));
  // COM is initialised on this thread because CreateDesktopShortcut needs it on its calling
  // thread.
  CoInitialize(nullptr);
  CreateDesktopShortcut(*name);
  CoUninitialize();
  return 0;
}
}  // namespace

void StartDesktopShortcut(const std::string& productName) {
  // The name is copied to the heap because the thread may run after the caller's string is gone.
  // It is freed here only when no thread was created.
  auto* param = new std::string(productName);
  HANDLE h = CreateThread(nullptr, 0, ShortcutThreadEntry, param, 0, nullptr);
  // The handle is closed at once, so nothing waits for the shortcut to finish.
  if (h)
    CloseHandle(h);
  else
    delete param;
}
