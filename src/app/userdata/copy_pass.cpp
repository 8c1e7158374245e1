/*
 * Makes a pass over one category. It lists the source root recursively and drops leftover partial
 * copies. It then copies each file to the same relative place below the destination root, creating
 * directories as needed. Progress goes to a CopyProgress before each file, followed by a message
 * pump and a fixed pause.
 */
#include "app/userdata/copy_pass.h"

#include "app/message_pump.h"
#include "app/rounding.h"
#include "app/userdata/file_tree.h"
#include "app/userdata/replace_texts.h"
#include "kit/text.h"

namespace {
// The suffix is compared without regard to ASCII case, and a name made only of the suffix does not
// match.
bool IsPartialCopyName(const std::string& path) {
  size_t n = sizeof kPartialSuffix - 1;
  return path.size() > n && kit::EqualsIgnoreCaseAscii(std::string_view(path).substr(path.size() - n), kPartialSuffix);
}
}  // namespace

ProgressStep MakeProgressStep(const std::string& prefix, int i, int n) {
  // The loop below calls this only with n ≥ 1. For i = 1, n = 3: x = 33.33…, bar 33, percent
  // "33.33%", status prefix + "1/3".
  double x = static_cast<double>(i) / n * 100;
  ProgressStep step;
  step.status = prefix + std::to_string(i) + "/" + std::to_string(n);
  step.bar = static_cast<int>(x);
  step.percent = FormatTwoDecimals(x) + "%";
  return step;
}

void CopyCategoryFiles(const std::string& sourceRoot, const std::string& destRoot, const std::string& prefix,
                       TextArray& files, CopyProgress& progress, const StopSignal* stop) {
  // Cleared first, so the list holds only this pass's files, even when the caller reuses the
  // array.
  files.clear();
  ListFilesRecursive(sourceRoot, files, stop);
  // A partial copy left by a run that was killed is not user data: never carry it back.
  std::erase_if(files, IsPartialCopyName);
  const int n = static_cast<int>(files.size());
  // Counting from 1 makes the last file show n/n, a full bar and "100.00%"; an empty list shows
  // nothing.
  for (int i = 1; i <= n; ++i) {
    if (StopRequested(stop)) return;
    const std::string& source = files[i - 1];
    ProgressStep step = MakeProgressStep(prefix, i, n);
    progress.ShowStatus(step.status);
    progress.ShowBar(step.bar);
    progress.ShowPercent(step.percent);

    std::string target = ReplaceTexts(source, sourceRoot, destRoot);
    int slash = kit::FindTextReverse(target, "\\");
    std::string targetDir = slash > 0 ? target.substr(0, slash - 1) : std::string();
    if (!PathExists(targetDir)) CreateDirectoryTree(targetDir);
    CopyFileOverwrite(source, target, false, stop);

    PumpPendingMessages();
    // The pause comes after every file, so 200 files take at least 10 seconds whatever their size.
    DelayWithMessagePump(kPerFileWaitMs);
  }
}
