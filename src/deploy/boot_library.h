// The boot-menu library qrx.dll, loaded from the work directory at its first call.
#pragma once
#include <windows.h>

#include <string>

enum class BootExport {
  WriteBootFiles,     // 写出配置文件: the four boot files at the system drive's root
  WriteWin7BootMenu,  // 写WIN7启动菜单: one-time boot-configuration entry (Windows 6.x)
  WriteXpBootMenu,    // 写启动菜单XP: default boot.ini entry
};

// The export's name as the library exports it (GBK bytes).
const char* BootExportName(BootExport which);

// Functions of a library looked up by name, the library loaded at the first lookup and
// never unloaded.
class LazyLibrary {
 public:
  explicit LazyLibrary(std::string path) : path_(std::move(path)) {}
  // The function, or null with `error` telling what is missing.
  FARPROC Find(const char* name, std::string* error);
  HMODULE Module() const { return module_; }

 private:
  std::string path_;
  HMODULE module_ = nullptr;
};

// Calls one export of C:\qrx\qrx.dll; a library or export that cannot be found is fatal.
// False when the export reports that it could not do its work (it has then taken back what
// it changed of the boot entry).
bool CallBootLibrary(BootExport which);
// The library once loaded, else null.
HMODULE LoadedBootLibrary();
