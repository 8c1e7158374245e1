// Client of the download library xldl.dll (filled in by the download engine work).
#pragma once

class DownloadEngine {
 public:
  virtual ~DownloadEngine() = default;
  virtual void Destroy() {}
};
