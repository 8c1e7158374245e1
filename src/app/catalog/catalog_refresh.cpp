#include "app/catalog/catalog_refresh.h"

#include <windows.h>

#include <memory>
#include <mutex>

#include "app/bounded_call.h"
#include "app/catalog/catalog_file.h"
#include "app/catalog/catalog_view.h"
#include "app/catalog/network_check.h"
#include "app/catalog/recommendation.h"
#include "app/globals.h"
#include "app/message_pump.h"
#include "app/program_end.h"
#include "kit/test_hooks.h"
#include "web/http_request.h"

namespace {

CatalogFetchFn g_fetch = nullptr;
volatile LONG g_refreshing = 0;
std::mutex g_sectionsLock;

std::string RealFetch(const std::string& url) {
  std::string u = url;
  return HttpRequest(u);
}

// The request runs on a thread of its own that owns its URL and its answer, so that the
// refresh can leave it at once when the program begins to end (empty answer then); the
// calling thread keeps dispatching its window messages meanwhile, as in the request's wait.
std::string Fetch(const std::string& url) {
  CatalogFetchFn fetch = g_fetch ? g_fetch : RealFetch;
  auto body = std::make_shared<std::string>();
  if (!RunBounded([fetch, url, body] { *body = fetch(url); }, INFINITE, true)) return std::string();
  return *body;
}

// Between the steps of a refresh: once the program is ending, the refresh touches nothing more.
bool Stopped() {
  if (!ProgramEnding()) return false;
  kit::TraceLine("RefreshSystemCatalog stopped");
  return true;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  if (!bytes.empty()) WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
}

// The length of an existing file, -1 when it cannot be opened. Never creates the file.
long long ExistingFileLength(const std::string& path) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return -1;
  LARGE_INTEGER size = {};
  long long length = GetFileSizeEx(f, &size) ? size.QuadPart : -1;
  CloseHandle(f);
  return length;
}

void Wait10() { DelayWithMessagePump(10); }

// Downloads the catalog into configbak.ini: "/vip.txt" decides which file is stored.
// False when the program began to end meanwhile (nothing is written then).
bool DownloadCatalog(const std::string& backup) {
  const std::string site = *SiteAddress;  // a copy: the globals may go while a request waits
  std::string first = Fetch(site + kPreferredCatalogPath);
  if (Stopped()) return false;
  bool preferred = !std::string(first.c_str()).empty();  // text up to its first zero byte
  std::string second = Fetch(site + (preferred ? kPreferredCatalogPath : kFallbackCatalogPath));
  if (Stopped()) return false;
  WriteWholeFile(backup, second);
  return true;
}

// One row, step by step; false when the program began to end in one of the waits.
bool FillRow(CatalogView& view, const std::string& file, int row, const std::string& section) {
  view.AppendRow();
  Wait10();
  if (Stopped()) return false;
  view.SetRowIcon(row);
  Wait10();
  if (Stopped()) return false;
  view.SetCellSecondLine(row, 2, ReadCatalogValue(file, section, kKeyReference));
  Wait10();
  if (Stopped()) return false;
  view.SetCellText(row, 2, ReadCatalogValue(file, section, kKeyName));
  Wait10();
  if (Stopped()) return false;
  view.SetCellText(row, 3, ReadCatalogValue(file, section, kKeyDate));
  Wait10();
  if (Stopped()) return false;
  view.SetCellSecondLine(row, 3, ReadCatalogValue(file, section, kKeyVolume));
  Wait10();
  if (Stopped()) return false;
  view.SetCellText(row, 4, "安装此系统");
  PumpPendingMessages();
  Wait10();
  if (Stopped()) return false;
  view.StyleInstallColumn();
  view.Redraw();
  PumpPendingMessages();
  return true;
}

void RunRefresh() {
  kit::TraceLine("RefreshSystemCatalog");
  CatalogView& view = CatalogPageView();
  ShowHardwareRecommendation();
  const std::string config = CatalogFilePath();
  const std::string backup = CatalogBackupFilePath();
  bool reachable = IsNetworkReachable();
  if (Stopped()) return;
  if (reachable) {
    DeleteFileA(config.c_str());
    DeleteFileA(backup.c_str());
    if (!DownloadCatalog(backup)) return;
  }
  PumpPendingMessages();
  if (Stopped()) return;

  bool trusted = ExistingFileLength(backup) > 0 && !ReadSectionList(backup).empty();
  if (trusted) {
    DeleteFileA(config.c_str());
    CopyFileA(backup.c_str(), config.c_str(), FALSE);
  } else if (ReadSectionList(config).empty()) {
    view.SetErrorText(kCatalogErrorText);
    kit::TraceLine("RefreshSystemCatalog failed");
    return;
  }

  std::vector<std::string> sections = SplitSectionList(ReadSectionList(config));
  ReplaceCatalogSections(sections);
  view.DeleteAllRows();
  for (size_t i = 0; i < sections.size(); ++i) {
    if (!FillRow(view, config, static_cast<int>(i + 1), sections[i])) return;
  }
  kit::TraceLine("RefreshSystemCatalog listed " + std::to_string(sections.size()));
}

}  // namespace

void SetCatalogFetchForTests(CatalogFetchFn fetch) { g_fetch = fetch; }

void RefreshSystemCatalog() {
  if (InterlockedCompareExchange(&g_refreshing, 1, 0) != 0) {
    kit::TraceLine("RefreshSystemCatalog ignored: one is running");
    return;
  }
  RunRefresh();
  InterlockedExchange(&g_refreshing, 0);
}

void OnRefreshCatalogClicked() { RefreshSystemCatalog(); }

bool CatalogSectionAt(int row, std::string* section) {
  std::lock_guard<std::mutex> hold(g_sectionsLock);
  if (row < 1 || static_cast<size_t>(row) > CatalogSections->size()) return false;
  *section = (*CatalogSections)[row - 1];
  return true;
}

void ReplaceCatalogSections(const std::vector<std::string>& sections) {
  std::lock_guard<std::mutex> hold(g_sectionsLock);
  *CatalogSections = sections;
}
