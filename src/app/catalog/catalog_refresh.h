// Fetching, choosing and listing the system catalog (page 4).
#pragma once
#include <string>
#include <vector>

// One GET of url with every other option at its default; returns the body as received
// (empty on failure, the time-out text when it runs out of time).
using CatalogFetchFn = std::string (*)(const std::string& url);

// Replaces the site request (nullptr: the real one). For tests.
void SetCatalogFetchForTests(CatalogFetchFn fetch);

inline constexpr char kCatalogErrorText[] = "获取系统列表失败！刷新或者重启软件重试！";

// Shows the recommendation, pings, fetches the catalog when the network answers, chooses
// the catalog file to trust and lists its sections one row at a time. Dispatches the
// calling thread's messages while it works. A call made while a refresh runs (on this or
// another thread) returns at once and does nothing.
void RefreshSystemCatalog();

// 按钮EX1 clicked.
void OnRefreshCatalogClicked();

// CatalogSections, read and replaced as a whole under a lock (the refresh may run on the
// pre-install backup's worker while the UI thread handles a click on the list).
bool CatalogSectionAt(int row, std::string* section);  // row counts from 1
void ReplaceCatalogSections(const std::vector<std::string>& sections);
