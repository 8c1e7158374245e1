// The three user folders that are backed up and restored, and a run over the ticked ones.
#pragma once
#include <functional>
#include <string>

#include "app/userdata/copy_pass.h"

// Below the data directory: the folder that holds the three category folders.
extern const char kBackupFolderName[];  // "\备份资料"

struct UserDataCategory {
  int folderId;               // the special folder (CSIDL_...)
  const char* backupFolder;   // below the data directory, with both backslashes
  const char* backupPrefix;   // status prefix of a backup pass
  const char* restorePrefix;  // status prefix of a restore pass
};
constexpr int kCategoryCount = 3;
extern const UserDataCategory kUserDataCategories[kCategoryCount];  // My Documents, Favorites, Desktop

enum class CopyDirection { Backup, Restore };

// The special folder's path ending with a backslash; empty when the system gives none.
std::string SpecialFolderRoot(int folderId);
// The data directory followed by the category's backup folder.
std::string CategoryBackupRoot(const UserDataCategory& category);

// One pass per category, in table order, for each category whose box `ticked(index)`
// reports ticked when its turn comes. A category whose special folder is unknown is skipped.
void CopyTickedCategories(CopyDirection direction, const std::function<bool(int index)>& ticked, TextArray& files,
                          CopyProgress& progress, const StopSignal* stop = nullptr);
