#include "app/catalog/image_task.h"

namespace {

// Stands in until the download engine is installed: no task ever starts.
class NoTasks : public ImageTaskClient {
 public:
  int Create(const std::string&, const std::string&, const std::string&) override { return 0; }
  int Start(int) override { return 0; }
  void Query(int, TaskProgress*) override {}
};

NoTasks g_none;
ImageTaskClient* volatile g_client = &g_none;

}  // namespace

ImageTaskClient& ImageTasks() { return *g_client; }
void SetImageTaskClient(ImageTaskClient* client) { g_client = client ? client : &g_none; }
