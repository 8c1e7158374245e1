/*
 * Adapts the global download engine to ImageTaskClient. With no engine, Create and Start return 0
 * and Query leaves the progress as it was made. SetImageTaskClient swaps in another client, and
 * nullptr restores the engine one.
 */
#include "app/catalog/image_task.h"

#include <cstdint>

#include "app/globals.h"

namespace {

// The program's one download engine object.
class EngineTasks : public ImageTaskClient {
 public:
  int Create(const std::string& url, const std::string& fileName, const std::string& saveDirectory) override {
    if (!Engine) return 0;
    return Engine->CreateTask(url, fileName, saveDirectory, "", "", /*optionD=*/1, /*optionA=*/1);
  }
  int Start(int handle) override { return Engine ? Engine->StartTask(handle) : 0; }
  void Query(int handle, TaskProgress* p) override {
    if (!Engine) return;
    std::string fileName, size9, size10, size11, rate13, rate14, remaining;
    // These take the engine's other outputs, which the progress does not use. Only status, error,
    // total size, downloaded, percent and speed reach p.
    std::int32_t v7 = 0, v8 = 0, v15 = 0, v16 = 0;
    Engine->QueryTaskInfo(handle, p->status, p->error, fileName, p->totalSize, p->downloaded, p->percent, v7, v8,
                          size9, size10, size11, p->speed, rate13, rate14, v15, v16, remaining);
  }
};

EngineTasks g_engine;
ImageTaskClient* volatile g_client = &g_engine;

}  // namespace

ImageTaskClient& ImageTasks() { return *g_client; }
void SetImageTaskClient(ImageTaskClient* client) { g_client = client ? client : &g_engine; }
