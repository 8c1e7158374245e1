/*
 * Names the boot library's exports and calls them through a lazily loaded library, caching the
 * function pointer of each export.
 */
#include "deploy/boot_library.h"

#include "kit/framework.h"

const char* BootExportName(BootExport which) {
  switch (which) {
    case BootExport::WriteBootFiles: return "写出配置文件";
    case BootExport::WriteWin7BootMenu: return "写WIN7启动菜单";
    case BootExport::WriteXpBootMenu: return "写启动菜单XP";
  }
  return "";
}

FARPROC LazyLibrary::Find(const char* name, std::string* error) {
  // Loading is tried again on every call until it succeeds, because module_ stays null after a
  // failure.
  if (!module_) module_ = LoadLibraryA(path_.c_str());
  if (!module_) {
    *error = "无法加载动态链接库“" + path_ + "”。";
    return nullptr;
  }
  FARPROC fn = GetProcAddress(module_, name);
  if (!fn) *error = "动态链接库“" + path_ + "”中找不到函数“" + name + "”。";
  return fn;
}

namespace {
LazyLibrary& BootLibrary() {
  static LazyLibrary library("C:\\qrx\\qrx.dll");
  return library;
}
}  // namespace

bool CallBootLibrary(BootExport which) {
  // Each export returns nonzero when it did its work.
  using Export = int(__cdecl*)();
  static Export found[3] = {};
  int i = static_cast<int>(which);
  // The cache is indexed by the enum value, one slot for each BootExport member, and a slot is
  // filled only by a successful lookup.
  if (!found[i]) {
    std::string error;
    found[i] = reinterpret_cast<Export>(reinterpret_cast<void*>(BootLibrary().Find(BootExportName(which), &error)));
    if (!found[i]) kit::FatalError(error);
  }
  return found[i]() != 0;
}

HMODULE LoadedBootLibrary() { return BootLibrary().Module(); }
