/*
 * FileDialog is a hidden control whose description text becomes the filter at construction. Open
 * shows the system open dialog, or takes its answer from the environment, and stores a chosen path
 * as the control's text.
 */
#include "kit/file_dialog.h"

#include <commdlg.h>

#include "kit/framework.h"
#include "kit/test_hooks.h"
#include "kit/window.h"

namespace kit {

FileDialog::FileDialog(Window& owner, const ControlDesc& desc) : Control(owner, desc) {
  filter_ = text_;  // the description's text is the filter; the window text is the file name
  text_.clear();
  visible_ = false;
}

void FileDialog::SetFilter(std::string_view filter) {
  std::lock_guard<std::mutex> lock(mu_);
  filter_.assign(filter);
}

HWND FileDialog::CreateHandle(HWND parent) {
  return CreateWindowExA(0, kControlClass, "", WS_CHILD, 0, 0, 0, 0, parent, nullptr, GetModuleHandleA(nullptr),
                         static_cast<Control*>(this));
}

bool FileDialog::Open(std::string_view initialDir) {
  std::string filter;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // The filter is copied so the lock is not held while the modal dialog runs.
    filter = filter_;
  }
  TraceLine("OpenFileDialog " + std::string(initialDir) + " " + filter);
  std::string answer = EnvText("TOLVRIK_OPEN_FILE");
  std::string chosen;
  if (!answer.empty()) {
    // "-" leaves chosen empty, so Open returns false and the previous file name stays.
    if (answer != "-") chosen = answer;
  } else {
    // "Name|pattern|Name|pattern" becomes the dialog's double-NUL list.
    std::string list = filter;
    // "(GHO文件)*.gho|*.gho" becomes "(GHO文件)*.gho", NUL, "*.gho", then the two appended NULs.
    for (char& c : list)
      if (c == '|') c = '\0';
    list.append(2, '\0');
    std::string dir(initialDir);
    char file[MAX_PATH * 2] = {};
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Owner().Hwnd();
    ofn.lpstrFilter = list.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    // The dialog library is loaded on first use: most runs never open it.
    using OpenFn = BOOL(WINAPI*)(OPENFILENAMEA*);
    // The pointer is static, so the library is loaded and the function looked up once per process.
    static OpenFn open = reinterpret_cast<OpenFn>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryA("comdlg32.dll"), "GetOpenFileNameA")));
    if (!open) FatalError("comdlg32.dll: GetOpenFileNameA");
    // On a cancel or a failure the call returns false and chosen stays empty.
    if (open(&ofn)) chosen = file;
  }
  if (chosen.empty()) return false;
  SetText(chosen);
  return true;
}

}  // namespace kit
