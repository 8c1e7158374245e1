// The file-open dialog of a window. Its description text is the filter in the form
// "(GHO文件)*.gho|*.gho"; its window text is the file name last chosen (kept when the
// dialog is cancelled, empty until a file is chosen).
// Test seam: TOLVRIK_OPEN_FILE set to a path answers the dialog with that path without
// showing it; set to "-" it answers with a cancel.
#pragma once
#include "kit/control.h"

namespace kit {

class FileDialog : public Control {
 public:
  FileDialog(Window& owner, const ControlDesc& desc);
  void SetFilter(std::string_view filter);
  // Shows the dialog (UI thread) starting in `initialDir`; true when a file was chosen now.
  bool Open(std::string_view initialDir);
  // The file last chosen, or empty.
  std::string FileName() const { return Text(); }

 protected:
  HWND CreateHandle(HWND parent) override;

 private:
  std::string filter_;
};

}  // namespace kit
