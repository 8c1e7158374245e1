/*
 * Finds the download library's functions by name on their first call and keeps each address in a
 * per-function slot. The library itself is loaded on the first lookup, from the fixed path or a
 * test override. Tests can swap the path or supply a resolver; both clear the slots, so later
 * calls look the functions up again.
 */
#include "download/xl_library.h"

#include <windows.h>

#include <atomic>

#include "kit/framework.h"

namespace xl {

const char kLibraryPath[] = "C:\\qrx\\xldl.dll";

namespace {
const char* const kNames[] = {
  "XL_Init", "XL_InitAsyn", "XL_UnInit", "XL_CreateTask", "XL_CreateTaskByURL", "XL_StartTask",
  "XL_StopTask", "XL_ForceStopTask", "XL_DeleteTask", "XL_DelTempFile", "XL_QueryTaskInfoEx",
  "XL_SetSpeedLimit", "XL_SetUploadSpeedLimit", "XL_ParseThunderPrivateUrl",
};
// kNames is indexed by Fn, so its order must match the enum; only the count is checked here.
static_assert(sizeof kNames / sizeof kNames[0] == static_cast<size_t>(Fn::Count));

std::atomic<void*> g_slots[static_cast<size_t>(Fn::Count)];
HMODULE g_module = nullptr;
std::string* g_pathOverride = nullptr;
Resolver g_resolver = nullptr;

std::string LibraryPath() { return g_pathOverride ? *g_pathOverride : std::string(kLibraryPath); }

void ForgetLookups() {
  for (auto& s : g_slots) s.store(nullptr);
  g_module = nullptr;  // a library loaded earlier stays loaded
}

void* Lookup(const char* name) {
  if (g_resolver) return g_resolver(name);
  if (!g_module) {
    // The library's own folder is searched for the libraries it needs.
    g_module = LoadLibraryExA(LibraryPath().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!g_module) kit::FatalError("无法加载动态链接库：" + LibraryPath());
  }
  return reinterpret_cast<void*>(GetProcAddress(g_module, name));
}
}  // namespace

void* Function(Fn fn) {
  auto& slot = g_slots[static_cast<size_t>(fn)];
  // A cached address returns at once without touching the library.
  void* p = slot.load();
  if (p) return p;
  const char* name = kNames[static_cast<size_t>(fn)];
  p = Lookup(name);
  if (!p) kit::FatalError("动态链接库 " + LibraryPath() + " 中找不到函数：" + name);
  slot.store(p);
  return p;
}

void SetLibraryPathForTesting(const std::string& path) {
  delete g_pathOverride;
  g_pathOverride = new std::string(path);
  // Clearing the resolver sends later lookups to the new path.
  g_resolver = nullptr;
  ForgetLookups();
}

void SetResolverForTesting(Resolver resolver) {
  g_resolver = resolver;
  ForgetLookups();
}

}  // namespace xl
