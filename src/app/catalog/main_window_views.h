// Pages 4 and 5 as the main window shows them.
#pragma once
#include "app/catalog/catalog_view.h"
#include "app/catalog/download_page_view.h"

CatalogView& MainWindowCatalogView();
DownloadPageView& MainWindowDownloadPage();
