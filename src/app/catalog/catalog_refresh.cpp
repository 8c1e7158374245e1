#include "app/catalog/catalog_refresh.h"

#include <windows.h>

#include <mutex>

#include "app/catalog/catalog_file.h"
#include "app/catalog/catalog_view.h"
#include "app/catalog/network_check.h"
#include "app/catalog/recommendation.h"
#include "app/globals.h"
#include "app/message_pump.h"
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

std::string Fetch(const std::string& url) { return (g_fetch ? g_fetch : RealFetch)(url); }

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
void DownloadCatalog(const std::string& backup) {
  const std::string& site = *SiteAddress;
  std::string first = Fetch(site + kPreferredCatalogPath);
  bool preferred = !std::string(first.c_str()).empty();  // text up to its first zero byte
  std::string second = Fetch(site + (preferred ? kPreferredCatalogPath : kFallbackCatalogPath));
  WriteWholeFile(backup, second);
}

void FillRow(CatalogView& view, const std::string& file, int row, const std::string& section) {
  view.AppendRow();
  Wait10();
  view.SetRowIcon(row);
  Wait10();
  view.SetCellSecondLine(row, 2, ReadCatalogValue(file, section, kKeyReference));
  Wait10();
  view.SetCellText(row, 2, ReadCatalogValue(file, section, kKeyName));
  Wait10();
  view.SetCellText(row, 3, ReadCatalogValue(file, section, kKeyDate));
  Wait10();
  view.SetCellSecondLine(row, 3, ReadCatalogValue(file, section, kKeyVolume));
  Wait10();
  view.SetCellText(row, 4, "安装此系统");
  PumpPendingMessages();
  Wait10();
  view.StyleInstallColumn();
  view.Redraw();
  PumpPendingMessages();
}

void RunRefresh() {
  kit::TraceLine("RefreshSystemCatalog");
  CatalogView& view = CatalogPageView();
  ShowHardwareRecommendation();
  const std::string config = CatalogFilePath();
  const std::string backup = CatalogBackupFilePath();
  if (IsNetworkReachable()) {
    DeleteFileA(config.c_str());
    DeleteFileA(backup.c_str());
    DownloadCatalog(backup);
  }
  PumpPendingMessages();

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
  for (size_t i = 0; i < sections.size(); ++i) FillRow(view, config, static_cast<int>(i + 1), sections[i]);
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
