#include "download/download_engine.h"

// The object holds nothing, so destroying it has nothing to release and a copy is a new object.
void DownloadEngine::Destroy() {}

DownloadEngine* DownloadEngine::Copy() const { return new DownloadEngine; }
