#include "app/globals.h"

#include "app/program_end.h"
#include "kit/test_hooks.h"

// Texts and arrays are heap objects so that their release happens exactly once, in order,
// whichever way the program ends. Until InitGlobals runs they point at empty statics.
namespace {
std::string g_emptyText;
TextArray g_emptyArray;
}  // namespace

std::string* SelectedSection = &g_emptyText;
TextArray* CatalogSections = &g_emptyArray;
std::string* ProductName = &g_emptyText;
std::string* DataDirectory = &g_emptyText;
volatile int BusyState = 0;
volatile int DownloadTaskHandle = 0;
DownloadEngine* Engine = nullptr;
std::string* SiteAddress = &g_emptyText;
volatile int RebootCountdown = 0;
kit::ImageGroup* RowIconGroup = nullptr;
volatile int RestoreThreadHandle = 0;
std::string* ProgramVersion = &g_emptyText;
kit::SystemInfo* MachineInfo = nullptr;
TextArray* FixedDriveList = &g_emptyArray;
volatile int BackupThreadHandle = 0;
TextArray* PreInstallFileList = &g_emptyArray;
TextArray* RestoreFileList = &g_emptyArray;
TextArray* BackupFileList = &g_emptyArray;

void InitGlobals() {
  SelectedSection = new std::string;
  ProductName = new std::string;
  DataDirectory = new std::string;
  SiteAddress = new std::string;
  ProgramVersion = new std::string;
  CatalogSections = new TextArray;
  Engine = new DownloadEngine;
  RowIconGroup = new kit::ImageGroup;
  MachineInfo = new kit::SystemInfo;
  FixedDriveList = new TextArray;
  PreInstallFileList = new TextArray;
  RestoreFileList = new TextArray;
  BackupFileList = new TextArray;
}

namespace {
template <typename T>
void Release(T*& p, T* empty) {
  if (p != empty) delete p;
  p = empty;
}
}  // namespace

void FreeGlobals() {
  kit::TraceLine("FreeGlobals");
  // A worker that did not reach a safe point within the exit's wait may still read them;
  // the process ends right after this, and its memory goes with it.
  if (GlobalsInUse()) {
    kit::TraceLine("GlobalsKept: a worker still runs");
    return;
  }
  Release(SelectedSection, &g_emptyText);
  Release(CatalogSections, &g_emptyArray);
  Release(ProductName, &g_emptyText);
  Release(DataDirectory, &g_emptyText);
  if (Engine) {
    Engine->Destroy();
    delete Engine;
    Engine = nullptr;
  }
  Release(SiteAddress, &g_emptyText);
  if (RowIconGroup) {
    RowIconGroup->Destroy();
    delete RowIconGroup;
    RowIconGroup = nullptr;
  }
  Release(ProgramVersion, &g_emptyText);
  delete MachineInfo;
  MachineInfo = nullptr;
  Release(FixedDriveList, &g_emptyArray);
  Release(PreInstallFileList, &g_emptyArray);
  Release(RestoreFileList, &g_emptyArray);
  Release(BackupFileList, &g_emptyArray);
}
