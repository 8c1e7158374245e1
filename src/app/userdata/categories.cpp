/*
 * Maps three special user folders to folders below the data directory. A run walks the table,
 * resolves both roots of each ticked category and hands them to CopyCategoryFiles, swapped for a
 * restore and with the matching status prefix.
 */
#include "app/userdata/categories.h"

#include <windows.h>
#include <shlobj.h>

#include "app/globals.h"
#include "app/userdata/file_tree.h"

const char kBackupFolderName[] = "\\备份资料";

const UserDataCategory kUserDataCategories[kCategoryCount] = {
    {CSIDL_PERSONAL, "\\备份资料\\我的文档\\", "当前我的文档备份", "当前我的文档恢复"},
    {CSIDL_FAVORITES, "\\备份资料\\我的收藏夹\\", "当前收藏夹备份", "当前我的收藏夹恢复"},
    {CSIDL_DESKTOPDIRECTORY, "\\备份资料\\系统桌面\\", "当前系统桌面备份", "当前系统桌面恢复"},
};

std::string SpecialFolderRoot(int folderId) {
  char path[MAX_PATH] = {};
  // A failed lookup and an empty path both give an empty root, which CopyTickedCategories skips.
  if (!SHGetSpecialFolderPathA(nullptr, path, folderId, FALSE) || !path[0]) return std::string();
  std::string root = path;
  // Both roots end in a backslash, since backupFolder does too. A root swap then maps
  // "C:\Users\a\Documents\x.txt" to "D:\marvosk\备份资料\我的文档\x.txt" with no doubled or missing
  // separator.
  if (!EndsWithBackslash(root)) root += '\\';
  return root;
}

std::string CategoryBackupRoot(const UserDataCategory& category) { return *DataDirectory + category.backupFolder; }

void CopyTickedCategories(CopyDirection direction, const std::function<bool(int index)>& ticked, TextArray& files,
                          CopyProgress& progress, const StopSignal* stop) {
  for (int index = 0; index < kCategoryCount; ++index) {
    // The stop is checked before each category, on top of the checks inside the pass.
    if (StopRequested(stop)) return;
    // The box is read when the category's turn comes, so a box changed during an earlier
    // category's pass still counts.
    if (!ticked(index)) continue;
    const UserDataCategory& category = kUserDataCategories[index];
    std::string userRoot = SpecialFolderRoot(category.folderId);
    // Without the folder's path the roots would fall back on the current drive.
    if (userRoot.empty()) continue;
    std::string backupRoot = CategoryBackupRoot(category);
    if (direction == CopyDirection::Backup)
      CopyCategoryFiles(userRoot, backupRoot, category.backupPrefix, files, progress, stop);
    else
      CopyCategoryFiles(backupRoot, userRoot, category.restorePrefix, files, progress, stop);
  }
}
