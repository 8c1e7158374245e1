/*
 * Hands the download library local functions in place of the ones it would look up, so tests can
 * see which XL_ calls are made. Install clears the shared Calls() list, stores the result
 * XL_StopTask will give, and registers Resolve as the library's resolver, so it must run before
 * the calls it should see. Resolve maps each known name to a function that appends its line to
 * Calls() and the trace. XL_StopTask answers with the stored value, XL_ForceStopTask and XL_UnInit
 * with 1, each name in kOthers with 0, and an unknown name gets null.
 */
#include "recording_library.h"

#include <cstdint>
#include <cstring>

#include "download/xl_library.h"
#include "kit/test_hooks.h"

namespace recording {
namespace {
// Answer of XL_StopTask until Install replaces it.
int g_stopResult = 1;

void Record(const std::string& line) {
  Calls().push_back(line);
  kit::TraceLine(line);
}

std::int32_t __cdecl StopTask(std::int32_t h) {
  Record("XL_StopTask " + std::to_string(h));
  return g_stopResult;
}
std::int32_t __cdecl ForceStopTask(std::int32_t h) {
  Record("XL_ForceStopTask " + std::to_string(h));
  return 1;
}
std::int32_t __cdecl UnInit() {
  Record("XL_UnInit");
  return 1;
}
// Any other function: its name only (the C calling convention lets it ignore arguments).
template <int N>
std::int32_t __cdecl Other();
const char* const kOthers[] = {"XL_Init", "XL_InitAsyn", "XL_CreateTask", "XL_CreateTaskByURL", "XL_StartTask",
                               "XL_DeleteTask", "XL_DelTempFile", "XL_QueryTaskInfoEx", "XL_SetSpeedLimit",
                               "XL_SetUploadSpeedLimit", "XL_ParseThunderPrivateUrl"};
template <int N>
std::int32_t __cdecl Other() {
  Record(kOthers[N]);
  return 0;
}
template <int... N>
void* OtherFor(const char* name, std::integer_sequence<int, N...>) {
  void* found = nullptr;
  ((std::strcmp(name, kOthers[N]) == 0 ? (found = reinterpret_cast<void*>(&Other<N>)) : nullptr), ...);
  return found;
}
}  // namespace

void* Resolve(const char* name) {
  if (std::strcmp(name, "XL_StopTask") == 0) return reinterpret_cast<void*>(&StopTask);
  if (std::strcmp(name, "XL_ForceStopTask") == 0) return reinterpret_cast<void*>(&ForceStopTask);
  if (std::strcmp(name, "XL_UnInit") == 0) return reinterpret_cast<void*>(&UnInit);
  return OtherFor(name, std::make_integer_sequence<int, sizeof kOthers / sizeof kOthers[0]>());
}

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void Install(int stopTaskResult) {
  g_stopResult = stopTaskResult;
  Calls().clear();
  xl::SetResolverForTesting(Resolve);
}

}  // namespace recording
