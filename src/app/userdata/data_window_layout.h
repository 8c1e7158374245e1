// The descriptions of the data backup window "备份资料" and the data restore window "恢复资料".
#pragma once
#include "kit/window_desc.h"

const kit::WindowDesc& DataBackupWindowDesc();
const kit::WindowDesc& DataRestoreWindowDesc();

// Outer size of both windows, frame included.
inline constexpr int kDataWindowWidth = 335, kDataWindowHeight = 340;

// The check boxes of the three categories, in category order (both windows).
inline constexpr const char* kDataWindowBoxes[3] = {"选择框1", "选择框2", "选择框3"};
