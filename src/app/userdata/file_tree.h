// File-system steps of the user-data copying: listing a tree, creating a directory path,
// copying one file so that an interrupted copy never looks complete.
#pragma once
#include <string>
#include <vector>

#include "app/userdata/stop_signal.h"

using TextArray = std::vector<std::string>;

// Appends the full path of every file below `root`, breadth first: the root's own files,
// then those of its subdirectories in enumeration order, then the next level. Hidden and
// system files are included; junctions and symbolic links to directories are not entered.
// Does not empty `files` first. Stops early (with what it has) when `stop` is raised.
void ListFilesRecursive(const std::string& root, TextArray& files, const StopSignal* stop = nullptr);

// Creates every missing level of `path`. Returns -1 for a blank path (unchanged) or when a
// level cannot be created (the first level this call created is removed with its contents,
// and `path` is left without a trailing backslash); 0 when the directory already existed,
// 1 when it was created; on 0 and 1 `path` ends with exactly one backslash.
int CreateDirectoryTree(std::string& path);

// Copies `source` over `target` (refusing an existing target when `failIfExists`). The data
// goes to a temporary name beside the target that is renamed only when complete, so a copy
// that fails or is stopped half way leaves no target that looks whole (a target whose path
// leaves no room for that name is written directly and removed again on failure). A
// read-only or directory target is refused. False on any failure.
bool CopyFileOverwrite(const std::string& source, const std::string& target, bool failIfExists = false,
                       const StopSignal* stop = nullptr);

// The suffix of the temporary copy beside a target.
inline constexpr char kPartialSuffix[] = ".tvpart";

// Removes a directory with everything below it; never an empty path or a drive root, and
// never the contents of a junction or link found below it (only the link itself).
bool RemoveDirectoryTree(const std::string& path);

// True when a directory exists at `path` (with or without a trailing backslash).
bool DirectoryExists(const std::string& path);
// True when a file or a directory exists at `path`.
bool PathExists(const std::string& path);
// True when the last character (not byte) of `path` is a backslash.
bool EndsWithBackslash(const std::string& path);
