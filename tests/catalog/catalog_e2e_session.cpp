#include "catalog/catalog_e2e_session.h"

#include "kit/control.h"
#include "support/test_paths.h"

namespace tp = testing_paths;

namespace catalog_e2e {

std::string CatalogText(const std::vector<System>& systems) {
  std::string list, body;
  for (size_t i = 0; i < systems.size(); ++i) {
    const System& s = systems[i];
    list += (i ? "|" : "") + s.section;
    body += "[" + s.section + "]\r\nname=" + s.name + "\r\nReference=" + s.reference + "\r\nDate=" + s.date +
            "\r\nVolume=" + s.volume + "\r\nhttp=" + s.http + "\r\nlinkr=" + s.linkr + "\r\n";
  }
  return "[list]\r\nlist=" + list + "\r\n" + body;
}

void ClearDataDirectory() {
  CreateDirectoryA(kDataDir, nullptr);  // makes the program choose D:\marvosk
  WIN32_FIND_DATAA fd;
  for (const char* pattern : {"\\*.ini", "\\*.gho", "\\*.td", "\\*.cfg"}) {
    HANDLE h = FindFirstFileA((std::string(kDataDir) + pattern).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) continue;
    do DeleteFileA((std::string(kDataDir) + "\\" + fd.cFileName).c_str());
    while (FindNextFileA(h, &fd));
    FindClose(h);
  }
}

Session::Session(const std::string& name) : scratch_(tp::ScratchDir("catalog_e2e_" + name)) {
  CreateDirectoryA(FilesDir().c_str(), nullptr);
  trace_ = scratch_ + "\\trace.txt";
  site_ = std::make_unique<e2e::LocalServer>(scratch_);
}

Session::~Session() {
  if (app_.Running()) {
    if (main_) PostMessageA(main_, WM_CLOSE, 0, 0);
    // A download in progress makes the close guard ask; the test is over either way.
    if (!app_.WaitExit(5000)) app_.Kill();
  }
  site_->Stop();
}

bool Session::StartSite(const std::vector<std::string>& extraArgs) {
  std::vector<std::string> args = {"--files", FilesDir()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  return site_->Start(args);
}

std::vector<std::string> Session::RequestedPaths() const {
  std::vector<std::string> paths;
  for (const std::string& raw : site_->Requests()) {
    size_t a = raw.find(' '), b = raw.find(' ', a + 1);
    if (a != std::string::npos && b != std::string::npos) paths.push_back(raw.substr(a + 1, b - a - 1));
  }
  return paths;
}

bool Session::StartProgram(int echoMs) {
  if (!app_.Start(tp::BinDir() + "\\Tolvrik.exe",
                  {{"TOLVRIK_TRACE_FILE", trace_},
                   {"TOLVRIK_TEST_HOOKS", "1"},
                   {"TOLVRIK_RECORD_ONLY", "1"},
                   {"TOLVRIK_SITE", site_->Url("")},
                   {"TOLVRIK_ECHO_MS", std::to_string(echoMs)}}))
    return false;
  main_ = app_.WaitForWindow("Tolvrik一键重装系统");
  return main_ && e2e::WaitUntil([&] { return IsWindowVisible(main_) != FALSE; }, 15000);
}

std::string Session::Trace() const { return tp::ReadFileBytes(trace_); }

void Session::ShowPage(int page) const { PostMessageA(main_, RegisterWindowMessageA("TolvrikShowPage"), page, 0); }

int Session::Value(const std::string& control) const {
  HWND h = e2e::FindControl(main_, control);
  return h ? static_cast<int>(reinterpret_cast<intptr_t>(GetPropA(h, kit::kValueProp))) : -1;
}

namespace {
// Refreshes that have ended: each ends with "RefreshSystemCatalog listed N" or "... failed".
int EndedRefreshes(const std::string& trace) {
  int n = 0;
  for (size_t at = trace.find("RefreshSystemCatalog "); at != std::string::npos;
       at = trace.find("RefreshSystemCatalog ", at + 1))
    ++n;
  return n;
}
}  // namespace

bool Session::Refresh(int timeoutMs) {
  ShowPage(4);
  if (!e2e::WaitUntil([&] { return Value("选择夹EX1") == 4; }, 5000)) return false;
  int before = EndedRefreshes(Trace());
  HWND button = e2e::FindControl(main_, "按钮EX1");
  if (!button) return false;
  e2e::Click(button);
  return e2e::WaitUntil([&] { return EndedRefreshes(Trace()) > before; }, timeoutMs);
}

bool Session::WalkToCatalog(std::string* where) {
  auto control = [&](const char* name) { return e2e::FindControl(main_, name); };
  *where = "start button";
  HWND start = control("图片按钮EX1");
  if (!start) return false;
  e2e::Click(start);
  *where = "checks";
  // The other pages' controls are made just after the first paint: wait for them.
  HWND next = nullptr;
  if (!e2e::WaitUntil([&] { return (next = control("图片按钮EX6")) != nullptr; }, 5000)) return false;
  if (!e2e::WaitUntil([&] { return IsWindowEnabled(next) != FALSE; }, 90000)) return false;
  int before = EndedRefreshes(Trace());
  e2e::Click(next);
  *where = "page 3";
  if (!e2e::WaitUntil([&] { return Value("选择夹EX1") == 3; }, 5000)) return false;
  e2e::Click(control("图片按钮EX7"));
  *where = "refresh";
  return e2e::WaitUntil([&] { return Value("选择夹EX1") == 4 && EndedRefreshes(Trace()) > before; }, 30000);
}

bool Session::ClickInstall(int row) const {
  const std::string name = "超级列表框EX1." + std::to_string(row) + ".4";
  // Every click shows the install balloon first (or refuses the section): the sign that it
  // arrived. The list makes its row's buttons anew while a refresh still fills the row, and a
  // click posted to a button that goes is lost; on a slow machine that happens, so a click
  // that shows no sign for a long while is made once more, on the button there now.
  auto signs = [&] {
    const std::string trace = Trace();
    return testing_paths::CountOf(trace, "Balloon ") + testing_paths::CountOf(trace, "install refused");
  };
  const int before = signs();
  for (int attempt = 0; attempt < 2; ++attempt) {
    HWND button = nullptr;
    e2e::WaitUntil([&] { return (button = e2e::FindControl(main_, name)); }, 5000);
    if (!button) return false;
    e2e::Click(button);
    if (e2e::WaitUntil([&] { return signs() > before; }, 3000)) return true;
  }
  return false;
}

std::string Session::BoxText(HWND box) {
  // The box's text is its static child (id 0xFFFF).
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? e2e::WindowText(text) : std::string();
}

}  // namespace catalog_e2e
