// The download library's functions, looked up by name at their first call and kept.
// The library is loaded from its full path at the first call of any of them and never
// unloaded; a missing library or function ends the program with the fatal error box.
#pragma once
#include <string>

namespace xl {

enum class Fn {
  Init, InitAsyn, UnInit, CreateTask, CreateTaskByURL, StartTask, StopTask, ForceStopTask,
  DeleteTask, DelTempFile, QueryTaskInfoEx, SetSpeedLimit, SetUploadSpeedLimit,
  ParseThunderPrivateUrl, Count
};

extern const char kLibraryPath[];  // "C:\qrx\xldl.dll"

// The function's address; never null (a missing one is fatal).
void* Function(Fn fn);

// Typed call through the C calling convention.
template <typename R, typename... A>
R Call(Fn fn, A... args) {
  using Ptr = R(__cdecl*)(A...);
  return reinterpret_cast<Ptr>(Function(fn))(args...);
}

// For tests only: load from another path, or take every function from `resolver`
// (which may return null to act as a missing function). Both forget earlier lookups.
void SetLibraryPathForTesting(const std::string& path);
using Resolver = void* (*)(const char* name);
void SetResolverForTesting(Resolver resolver);

}  // namespace xl
