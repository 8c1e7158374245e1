// Where a task's files live, and small whole-file helpers (wide paths, long paths allowed).
#pragma once
#include <string>

namespace xldl {

// A plain file name: no folder parts, no reserved device name, no forbidden characters.
bool IsPlainFileName(const std::wstring& name);
// dir + "\" + name, in a form that also works beyond MAX_PATH for absolute paths.
std::wstring JoinPath(const std::wstring& dir, const std::wstring& name);
// Creates the folder and its parents; true when it exists afterwards.
bool EnsureDirectory(const std::wstring& dir);

// The temporary file and its progress file beside the target.
std::wstring PartPath(const std::wstring& target);
std::wstring ProgressPath(const std::wstring& target);

bool ReadSmallFile(const std::wstring& path, std::string& bytes);
// Writes beside the file, then replaces it, so a reader never sees half a file.
bool ReplaceSmallFile(const std::wstring& path, const std::string& bytes);

// Deletes the temporary and progress files; true when neither remains.
bool DeleteTempFiles(const std::wstring& dir, const std::wstring& name);

std::string ToUtf8(const std::wstring& w);
std::wstring FromUtf8(const std::string& s);

}  // namespace xldl
