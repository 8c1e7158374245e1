// Where things are, as seen from a test running under Wine.
#pragma once
#include <string>

namespace testing_paths {

// A Linux path as a Windows path through drive Z: ("/a/b" -> "Z:\a\b").
std::string UnixToWin(const std::string& unixPath);
// The build's bin folder (Windows form), from TOLVRIK_BIN.
std::string BinDir();
// The source tree (Windows form), from TOLVRIK_SOURCE.
std::string SourceDir();
// A fresh, empty scratch folder for one test (Windows form), inside the build tree.
std::string ScratchDir(const std::string& name);

std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// How many times `what` occurs in `text`, without overlaps (lines of a trace, say).
int CountOf(const std::string& text, const std::string& what);
// Removes a folder and everything below it.
void RemoveTree(const std::string& path);

}  // namespace testing_paths
