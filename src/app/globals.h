// The program's global state, in declaration order (also the order of release).
#pragma once
#include <string>
#include <vector>

#include "download/download_engine.h"
#include "kit/image_group.h"
#include "kit/system_info.h"

using TextArray = std::vector<std::string>;

extern std::string* SelectedSection;
extern TextArray* CatalogSections;
extern std::string* ProductName;
extern std::string* DataDirectory;
extern volatile int BusyState;  // 0 idle, 1 checking or backing up, 2 downloading
extern volatile int DownloadTaskHandle;
extern DownloadEngine* Engine;
extern std::string* SiteAddress;
extern volatile int RebootCountdown;
extern kit::ImageGroup* RowIconGroup;
extern volatile int RestoreThreadHandle;
extern std::string* ProgramVersion;
extern kit::SystemInfo* MachineInfo;
extern TextArray* FixedDriveList;
extern volatile int BackupThreadHandle;
extern TextArray* PreInstallFileList;
extern TextArray* RestoreFileList;
extern TextArray* BackupFileList;

void InitGlobals();
void FreeGlobals();
