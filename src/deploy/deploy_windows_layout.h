// Descriptions of the deployment's three windows: every control with its kind, place and text.
#pragma once
#include "kit/window_desc.h"

const kit::WindowDesc& RebootPromptDesc();
const kit::WindowDesc& SystemBackupDesc();
const kit::WindowDesc& SystemRestoreDesc();

inline constexpr char kRebootPromptCaption[] = "系统即将重新启动";
inline constexpr char kSystemBackupCaption[] = "系统备份";
inline constexpr char kSystemRestoreCaption[] = "还原系统";
inline constexpr char kRebootNowText[] = "立即重装";
