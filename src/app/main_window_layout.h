// The main window's description: every control with its kind, page, place, size and text.
#pragma once
#include "kit/window_desc.h"

const kit::WindowDesc& MainWindowDesc();

// The texts the program puts on the window (shared with its handlers).
inline constexpr char kMainCaption[] = "Tolvrik一键重装系统";
inline constexpr int kMainWidth = 888, kMainHeight = 682;
