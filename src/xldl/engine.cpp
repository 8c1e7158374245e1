/*
 * Runs the engine behind the exported calls: one instance per process that starts a helper process
 * beside the library, keeps tasks in a map keyed by handle, and ends both on shutdown. Init starts
 * networking and the helper, then marks the engine initialised. UnInit clears that flag, cancels
 * every task and waits for all of them within one shared bound, then stops the helper. One mutex
 * guards the flag, the helper handles, the task map and the handle counter. Task stops and waits
 * run outside that lock.
 */
#include "xldl/engine.h"

#include <string>
#include <vector>

#include "xldl/net_connection.h"
#include "xldl/time_bounds.h"

namespace xldl {

HMODULE g_module = nullptr;  // set by DllMain

namespace {

// Returns the folder of the file g_module names, without its trailing backslash, or an empty
// string when the path has no backslash. While g_module is still null, GetModuleFileNameW names
// the program's executable instead.
std::wstring ModuleFolder() {
  wchar_t path[MAX_PATH * 2] = {};
  DWORD n = GetModuleFileNameW(g_module, path, MAX_PATH * 2 - 1);
  std::wstring p(path, n);
  size_t cut = p.find_last_of(L'\\');
  return cut == std::wstring::npos ? std::wstring() : p.substr(0, cut);
}

}  // namespace

Engine& Engine::Get() {
  static Engine* engine = new Engine;  // never destroyed: its threads may outlive static clean-up
  return *engine;
}

bool Engine::StartHelper(bool waitReady) {
  std::wstring exe = ModuleFolder() + L"\\download\\MiniThunderPlatform.exe";
  if (GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  static LONG counter = 0;
  // Each start gets its own event names, built from the process id and a counter (for example
  // "1234-1", then "1234-2"), so a restarted helper never meets the events of an earlier one.
  std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(InterlockedIncrement(&counter));
  std::wstring quitName = L"Local\\TolvrikEngineQuit-" + tag, readyName = L"Local\\TolvrikEngineReady-" + tag;
  // Both events are manual-reset and start unsignalled, so once set they stay set until the helper
  // or this code has seen them.
  HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, quitName.c_str());
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
  std::wstring cmd = L"\"" + exe + L"\" /parent " + std::to_wstring(GetCurrentProcessId()) + L" /quit " + quitName +
                     L" /ready " + readyName;
  STARTUPINFOW si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  // CreateProcessW is tried only when both events exist. cmd.data() gives it the writable
  // command-line buffer it requires.
  bool ok = quit && ready &&
            CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  if (ok) {
    CloseHandle(pi.hThread);
    if (waitReady) {
      // The wait also covers the process handle, so a helper that exits before signalling ends the
      // wait at once. Only the ready event, at index 0, counts as success.
      HANDLE both[2] = {ready, pi.hProcess};
      ok = WaitForMultipleObjects(2, both, FALSE, StretchedMs(10000)) == WAIT_OBJECT_0;
      if (!ok) {
        SetEvent(quit);
        if (WaitForSingleObject(pi.hProcess, StretchedMs(2000)) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hProcess);
      }
    }
  }
  // Only the quit event is kept after this point. The ready event is not used again.
  if (ready) CloseHandle(ready);
  if (!ok) {
    if (quit) CloseHandle(quit);
    return false;
  }
  // Without waitReady, success means only that the process was created.
  helper_ = pi.hProcess;
  helperQuit_ = quit;
  return true;
}

void Engine::StopHelper() {
  if (!helper_) return;
  SetEvent(helperQuit_);
  // The helper ends on its own at once; a hung one is ended by force.
  if (WaitForSingleObject(helper_, StretchedMs(2000)) == WAIT_TIMEOUT) TerminateProcess(helper_, 1);
  CloseHandle(helper_);
  CloseHandle(helperQuit_);
  helper_ = helperQuit_ = nullptr;
}

std::int32_t Engine::Init(bool waitReady) {
  std::lock_guard<std::mutex> lock(mu_);
  // A zero-length wait that times out means the helper still runs, so a repeated Init only sets
  // the flag again.
  if (helper_ && WaitForSingleObject(helper_, 0) == WAIT_TIMEOUT) {
    initialised_ = true;
    return 1;
  }
  if (helper_) {  // it ended by itself; start a new one
    CloseHandle(helper_);
    CloseHandle(helperQuit_);
    helper_ = helperQuit_ = nullptr;
  }
  // On either failure initialised_ stays false and both helper handles stay null.
  if (!StartNetworking() || !StartHelper(waitReady)) return 0;
  initialised_ = true;
  return 1;
}

std::int32_t Engine::UnInit() {
  std::vector<std::shared_ptr<Task>> tasks;
  {
    std::lock_guard<std::mutex> lock(mu_);
    initialised_ = false;
    // The tasks are copied out under the lock, so that Stop and WaitEnded below run without
    // holding it.
    for (auto& [h, t] : tasks_) tasks.push_back(t);
  }
  // All asked at once, then waited for together within one bound; a run still ending after it
  // (a name lookup, a slow disk) finishes on its own.
  for (auto& t : tasks) t->Stop(Task::StopKind::Cancel, false);
  const DWORD bound = Task::StopWaitMs();
  DWORD start = GetTickCount();
  for (auto& t : tasks) {
    // All waits share one bound. For example, with a bound of 5000 ms and 3000 ms spent on the
    // first task, the second task gets 2000 ms, and every task after the bound is used up gets 0.
    // The unsigned subtraction stays correct when GetTickCount wraps.
    DWORD spent = GetTickCount() - start;
    t->WaitEnded(spent < bound ? bound - spent : 0);
  }
  std::lock_guard<std::mutex> lock(mu_);
  StopHelper();
  return 1;
}

bool Engine::Initialised() {
  std::lock_guard<std::mutex> lock(mu_);
  return initialised_;
}

bool Engine::HelperAlive() {
  std::lock_guard<std::mutex> lock(mu_);
  // Reads true before Init and after UnInit, so only a helper that died while the engine is
  // initialised reads as false.
  return !initialised_ || (helper_ && WaitForSingleObject(helper_, 0) == WAIT_TIMEOUT);
}

std::int32_t Engine::AddTask(TaskSetup setup) {
  auto task = std::make_shared<Task>(*this, std::move(setup));
  std::lock_guard<std::mutex> lock(mu_);
  // Handles count up from 1 and are never reused. Once the counter reaches INT32_MAX every further
  // add returns 0, and the task built above is destroyed.
  if (nextHandle_ == INT32_MAX) return 0;
  std::int32_t h = nextHandle_++;
  tasks_[h] = task;
  return h;
}

std::shared_ptr<Task> Engine::Find(std::int32_t handle) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = tasks_.find(handle);
  return it == tasks_.end() ? nullptr : it->second;
}

bool Engine::Remove(std::int32_t handle) {
  std::shared_ptr<Task> task;
  {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = tasks_.find(handle);
    if (it == tasks_.end()) return false;
    task = it->second;
    // The task leaves the map before it is stopped, so Find no longer returns it. The local
    // shared_ptr keeps it alive through the force stop, which runs outside the lock.
    tasks_.erase(it);
  }
  task->Stop(Task::StopKind::Pause, true);
  return true;
}

void Engine::SetUploadLimits(std::int32_t a, std::int32_t b) {
  std::lock_guard<std::mutex> lock(mu_);
  uploadLimits_[0] = a;
  uploadLimits_[1] = b;
}

}  // namespace xldl
