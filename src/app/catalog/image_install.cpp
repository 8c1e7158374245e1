#include "app/catalog/image_install.h"

#include <windows.h>

#include "app/catalog/catalog_file.h"
#include "app/catalog/catalog_refresh.h"
#include "app/catalog/download_page_view.h"
#include "app/catalog/image_task.h"
#include "app/globals.h"
#include "app/message_pump.h"
#include "app/rounding.h"
#include "deploy/deploy_plan.h"
#include "kit/test_hooks.h"

namespace {

constexpr int kPollPeriodMs = 1000;

// Set by a tick that sees the task fail; read when the wait ends.
bool g_taskFailed = false;
std::string g_taskError;

// The program is ending (tray exit or a confirmed close): leave the wait without a prompt.
bool QuitPending() {
  MSG m;
  return PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}

}  // namespace

// GetFileAttributesA alone also answers for a device name (nul.gho) and for a folder.
bool IsPresentImage(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return false;
  if (data.nFileSizeHigh == 0 && data.nFileSizeLow == 0) return false;
  HANDLE f = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  bool disk = GetFileType(f) == FILE_TYPE_DISK;
  CloseHandle(f);
  return disk;
}

std::string DownloadFailedText(const std::string& engineError) {
  return "下载系统失败：" + (engineError.empty() ? std::string("未知错误") : engineError) +
         "！已下载的部分会保留，再次安装此系统可继续下载。";
}

std::string InstallBalloonText() {
  return "   " + *ProductName +
         "\r\n\r\n接下来的过程无需您的干预\r\n下载完成后会自动重启和安装\r\n您可以点击最小化到后台运行";
}

std::string PercentText(float percent) { return FormatTwoDecimals(percent) + "%"; }

void OnCatalogCellButtonClicked(int row, int column) {
  if (column != 4) return;
  std::string section;
  if (!CatalogSectionAt(row, &section)) return;  // a row the list no longer holds
  *SelectedSection = section;
  DownloadPage().ShowDownloadPage();
  StartSelectedSystemInstall();
}

void StartSelectedSystemInstall() {
  DownloadPageView& page = DownloadPage();
  const std::string section = *SelectedSection;
  if (!IsSafeSectionName(section)) {
    kit::TraceLine("install refused: unsafe section name");
    page.ShowMessage(kUnsafeSectionText);
    return;
  }
  // Nothing is downloaded that could not be deployed afterwards.
  const std::string refusal = ReinstallRefusalBeforeDownload();
  if (!refusal.empty()) {
    kit::TraceLine("install refused: not deployable");
    page.ShowMessage(refusal);
    return;
  }
  page.ShowBalloon(InstallBalloonText());
  const std::string config = CatalogFilePath();
  page.SetSystemName(ReadCatalogValue(config, section, kKeyName));
  const std::string image = ImageFilePath(section);
  page.SetSavePath(image);
  if (IsPresentImage(image)) {
    page.SetProgress(100);
    kit::TraceLine("install: image present, reboot prompt");
    page.OpenRebootPrompt();
    return;
  }

  BusyState = 2;
  std::string url = ReadCatalogValue(config, section, kKeyHttp);
  if (url.empty()) {
    page.ShowMessage(kNoDownloadAddressText);
    BusyState = 0;
    return;
  }
  if (ReadCatalogValue(config, section, kKeyLinkr).empty()) {
    page.ShowMessage(kNoResolveAddressText);
    BusyState = 0;
    return;
  }
  ImageTaskClient& tasks = ImageTasks();
  DownloadTaskHandle = tasks.Create(url, section + ".gho", *DataDirectory);
  if (tasks.Start(DownloadTaskHandle) == 0) {
    BusyState = 0;
    kit::TraceLine("install: task did not start");
    return;
  }

  g_taskFailed = false;
  page.SetTimerPeriod(kPollPeriodMs);
  while (page.TimerPeriod() == kPollPeriodMs && !QuitPending()) DelayWithMessagePump(100);
  if (QuitPending()) return;  // the program is ending: the task stops with the engine
  BusyState = 0;
  if (g_taskFailed) {
    // The partial file stays for a later resume; it is never deployed as an image.
    kit::TraceLine("install: download failed: " + g_taskError);
    page.ShowMessage(DownloadFailedText(g_taskError));
    return;
  }
  kit::TraceLine("install: download complete, reboot prompt");
  page.OpenRebootPrompt();
}

void OnDownloadProgressTimer() {
  DownloadPageView& page = DownloadPage();
  TaskProgress p;
  ImageTasks().Query(DownloadTaskHandle, &p);
  page.SetTotalSize(p.totalSize);
  page.SetSpeed(p.speed);
  page.SetDownloaded(p.downloaded);
  page.SetPercent(PercentText(p.percent));
  page.SetProgress(static_cast<int>(p.percent));
  if (p.status == "完成") {
    page.SetTimerPeriod(0);
  } else if (p.status == "错误") {
    g_taskError = p.error;
    g_taskFailed = true;
    page.SetTimerPeriod(0);
  }
}
