// One category pass: list every file below a source root and copy each one to the same
// relative place below a destination root, showing the progress file by file.
#pragma once
#include <string>
#include <vector>

#include "app/userdata/stop_signal.h"

using TextArray = std::vector<std::string>;

// The three controls a pass writes: status text, bar position (0-100) and percent text.
// The same pass drives the main window's page and the two data windows.
class CopyProgress {
 public:
  virtual ~CopyProgress() = default;
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void ShowBar(int position) = 0;
  virtual void ShowPercent(const std::string& text) = 0;
};

// What the controls show for file i of n.
struct ProgressStep {
  std::string status;   // prefix + i + "/" + n
  int bar = 0;          // integer part of (i / n) x 100, never rounded
  std::string percent;  // the same value rounded to two decimals, then "%"
};
ProgressStep MakeProgressStep(const std::string& prefix, int i, int n);

// The fixed pause after every file, whatever its size.
constexpr int kPerFileWaitMs = 50;

// Empties `files`, lists the source root into it (leaving out partial copies that a killed
// run left behind) and copies file after file, creating missing target directories. Failures are skipped silently. A root without files leaves
// the controls untouched. When `stop` is raised the pass ends between files or inside a
// large file's copy, with no partial target left and no further control written.
void CopyCategoryFiles(const std::string& sourceRoot, const std::string& destRoot, const std::string& prefix,
                       TextArray& files, CopyProgress& progress, const StopSignal* stop = nullptr);
