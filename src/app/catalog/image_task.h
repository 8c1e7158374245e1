// The one download task of an image install, over the download engine.
#pragma once
#include <string>

// What a poll of the task shows. A failed query leaves every field as it was made.
struct TaskProgress {
  std::string status;      // status name: "完成" complete, "错误" failed, ...
  std::string error;       // error name
  std::string totalSize;   // e.g. "3.2GB"
  std::string downloaded;
  std::string speed;       // e.g. "1.50MB/S"
  float percent = 0;       // 0 to 100
};

class ImageTaskClient {
 public:
  virtual ~ImageTaskClient() = default;
  // A task saving url as saveDirectory\fileName, with option words D and A at 1. Returns its handle.
  virtual int Create(const std::string& url, const std::string& fileName, const std::string& saveDirectory) = 0;
  // 0 when the task does not start.
  virtual int Start(int handle) = 0;
  virtual void Query(int handle, TaskProgress* progress) = 0;
};

// The client in use: the program's download engine unless a test installs another.
ImageTaskClient& ImageTasks();
void SetImageTaskClient(ImageTaskClient* client);  // nullptr: back to the default
