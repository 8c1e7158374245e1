// The real program against a loopback catalog site, with D:\marvosk of the test prefix as
// its data directory.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "support/app_driver.h"
#include "support/local_server.h"

namespace catalog_e2e {

inline constexpr char kDataDir[] = "D:\\marvosk";

// A GBK catalog: one section per entry, "list" naming them in order.
struct System {
  std::string section, name, reference, date, volume, http, linkr;
};
std::string CatalogText(const std::vector<System>& systems);

class Session {
 public:
  // A site whose image files come from a folder of the scratch area (FilesDir()).
  explicit Session(const std::string& name);
  ~Session();

  bool StartSite(const std::vector<std::string>& extraArgs = {});
  e2e::LocalServer& Site() { return *site_; }
  std::string FilesDir() const { return scratch_ + "\\files"; }
  // Requests of the site by path, in order ("/vip.txt", ...).
  std::vector<std::string> RequestedPaths() const;

  // Starts the program; echoMs answers its network check.
  bool StartProgram(int echoMs = 20);
  HWND Main() const { return main_; }
  e2e::AppDriver& App() { return app_; }
  std::string Trace() const;
  void ShowPage(int page) const;
  int Value(const std::string& control) const;  // the control's published value
  std::string Text(const std::string& control) const { return e2e::ControlText(main_, control); }

  // Shows page 4, presses the refresh button and waits for the refresh's end in the trace.
  bool Refresh(int timeoutMs = 20000);
  // The user's road to the catalog: the checks of page 2 (which start the download engine),
  // page 3 with nothing ticked, then page 4 and the refresh run by the backup's worker.
  bool WalkToCatalog(std::string* where);
  // Row r of the catalog list: its cells joined by tabs, each cell's two lines by a line feed.
  std::string RowText(int row) const { return Text("超级列表框EX1." + std::to_string(row)); }
  // Presses the install button of row r.
  bool ClickInstall(int row) const;
  HWND WaitForBox(int timeoutMs = 10000) { return app_.WaitForWindow("信息：", timeoutMs); }
  static std::string BoxText(HWND box);
  static void Confirm(HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); }

 private:
  std::string scratch_, trace_;
  std::unique_ptr<e2e::LocalServer> site_;
  e2e::AppDriver app_;
  HWND main_ = nullptr;
};

// Removes the catalog files and the images of the data directory (and creates it).
void ClearDataDirectory();

}  // namespace catalog_e2e
