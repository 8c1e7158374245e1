// The exit paths' calls on the download engine client. The client grows these operations
// in its own work; until it has them, each call is a no-op answering "done".
#pragma once
#include "app/globals.h"

template <typename E = DownloadEngine>
int EngineStopTask(int handle) {
  if constexpr (requires(E e) { e.StopTask(handle); }) return Engine ? static_cast<E*>(Engine)->StopTask(handle) : 0;
  else return 1;
}

template <typename E = DownloadEngine>
int EngineForceStopTask(int handle) {
  if constexpr (requires(E e) { e.ForceStopTask(handle); })
    return Engine ? static_cast<E*>(Engine)->ForceStopTask(handle) : 0;
  else return 1;
}

template <typename E = DownloadEngine>
int EngineUnInit() {
  if constexpr (requires(E e) { e.UnInit(); }) return Engine ? static_cast<E*>(Engine)->UnInit() : 0;
  else return 1;
}
