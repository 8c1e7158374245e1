// The library's exported XL_ functions (C calling convention, undecorated names in xldl.def).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "download/task_records.h"
#include "xldl/engine.h"
#include "xldl/file_names.h"
#include "xldl/thunder_url.h"

namespace xldl {
extern HMODULE g_module;
}

using xldl::Engine;

namespace {

// Connections per task at most. Under Wine every thread costs about a megabyte of working set,
// and five connections already fill a fast link; more only help against per-connection limits.
const std::int32_t kMaxConnections = 5;

// A text field up to its terminator; false when the field has none (an over-long text).
template <size_t N>
bool FieldText(const xl::Unit (&field)[N], std::wstring& out) {
  for (size_t i = 0; i < N; ++i) {
    if (field[i] == 0) {
      out.assign(reinterpret_cast<const wchar_t*>(field), i);
      return true;
    }
  }
  return false;
}

std::wstring Text(const wchar_t* p, size_t limit) {
  if (!p) return std::wstring();
  size_t n = 0;
  while (n < limit && p[n]) ++n;
  return std::wstring(p, n);
}

std::int32_t WithTask(std::int32_t handle, bool needInit, void (*action)(xldl::Task&)) {
  Engine& e = Engine::Get();
  if (needInit && !e.Initialised()) return 0;
  auto task = e.Find(handle);
  if (!task) return 0;
  action(*task);
  return 1;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    xldl::g_module = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

std::int32_t XL_Init() { return Engine::Get().Init(true); }
std::int32_t XL_InitAsyn() { return Engine::Get().Init(false); }
std::int32_t XL_UnInit() { return Engine::Get().UnInit(); }

std::int32_t XL_CreateTask(xl::TaskParams* params) {
  if (!params || !Engine::Get().Initialised()) return 0;
  xldl::TaskSetup setup;
  if (!FieldText(params->url, setup.url) || !FieldText(params->referrer, setup.referrer) ||
      !FieldText(params->cookies, setup.cookies) || !FieldText(params->fileName, setup.fileName) ||
      !FieldText(params->saveDirectory, setup.saveDirectory))
    return 0;
  setup.connections = std::clamp<std::int32_t>(params->optionB, 1, kMaxConnections);
  setup.stallSeconds = params->optionC > 0 ? params->optionC : 60;
  return Engine::Get().AddTask(std::move(setup));
}

std::int32_t XL_CreateTaskByURL(const wchar_t* url, const wchar_t* saveDirectory, const wchar_t* fileName,
                                std::int32_t /*flag*/) {
  if (!Engine::Get().Initialised()) return 0;
  xldl::TaskSetup setup;
  setup.url = Text(url, 2084);
  setup.saveDirectory = Text(saveDirectory, 260);
  setup.fileName = Text(fileName, 260);
  setup.connections = kMaxConnections;
  return Engine::Get().AddTask(std::move(setup));
}

std::int32_t XL_StartTask(std::int32_t handle) {
  Engine& e = Engine::Get();
  auto task = e.Initialised() ? e.Find(handle) : nullptr;
  return task && task->Start() ? 1 : 0;
}

std::int32_t XL_StopTask(std::int32_t handle) {
  return WithTask(handle, false, [](xldl::Task& t) { t.Stop(xldl::Task::StopKind::Pause, false); });
}

std::int32_t XL_ForceStopTask(std::int32_t handle) {
  return WithTask(handle, false, [](xldl::Task& t) { t.Stop(xldl::Task::StopKind::Pause, true); });
}

std::int32_t XL_DeleteTask(std::int32_t handle) { return Engine::Get().Remove(handle) ? 1 : 0; }

std::int32_t XL_DelTempFile(xl::TaskParams* params) {
  std::wstring name, dir;
  if (!params || !FieldText(params->fileName, name) || !FieldText(params->saveDirectory, dir)) return 0;
  return xldl::DeleteTempFiles(dir, name) ? 1 : 0;
}

std::int32_t XL_QueryTaskInfoEx(std::int32_t handle, xl::TaskInfo* info) {
  if (!info) return 0;
  auto task = Engine::Get().Find(handle);
  if (!task) {
    *info = xl::TaskInfo();
    info->status = xl::kNoItem;
    info->errorCode = xl::kErrBadTaskId;
    return 1;
  }
  task->Snapshot(*info);
  return 1;
}

// Kilobytes (1,024 bytes) per second for all tasks together; 0 or less: no limit.
std::int32_t XL_SetSpeedLimit(std::int32_t kilobytesPerSecond) {
  Engine::Get().Limiter().SetRate(kilobytesPerSecond > 0 ? static_cast<std::int64_t>(kilobytesPerSecond) * 1024 : 0);
  return 1;
}

// Nothing is uploaded; the values are kept only.
std::int32_t XL_SetUploadSpeedLimit(std::int32_t first, std::int32_t second) {
  Engine::Get().SetUploadLimits(first, second);
  return 1;
}

// `size` counts bytes of `out`; the address is cut to fit, always with its terminator.
std::int32_t XL_ParseThunderPrivateUrl(const wchar_t* link, wchar_t* out, std::int32_t size) {
  std::wstring address;
  if (!link || !out || size < 2 || !xldl::ParseThunderLink(Text(link, 1 << 16), address)) return 0;
  size_t units = static_cast<size_t>(size) / 2;
  if (address.size() > units - 1) address.resize(units - 1);
  std::copy(address.begin(), address.end(), out);
  out[address.size()] = 0;
  return 1;
}

}  // extern "C"
