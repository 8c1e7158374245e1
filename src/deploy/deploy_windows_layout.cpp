/*
 * Describes the three deployment windows as constant tables: each row places one control by name,
 * kind, page, position, size and text, and each window description points at its control array.
 * Handlers are bound by control name, so the names here must match the ones listed in
 * deploy_window_handlers.h, or a button or timer loses its handler.
 */
#include "deploy/deploy_windows_layout.h"

namespace {
using kit::Kind;
using kit::kMultiLine;
using kit::WindowStyle;

// name, kind, page, left, top, width, height, text (a file dialog's text is its filter)
const kit::ControlDesc kRebootPrompt[] = {
    {"标签1", Kind::Label, 0, 18, 16, 336, 60,
     "一键重装系统已部署完成，系统重启后马上进入自动重装界\r\n\r\n面。点击 “取消” 按钮将会撤销本次重装任务。",
     nullptr, kit::kDefaultColor, 0, kMultiLine},
    {"按钮1", Kind::Button, 0, 70, 84, 105, 32, kRebootNowText},
    {"按钮2", Kind::Button, 0, 196, 84, 105, 32, "取消"},
    {"时钟1", Kind::Timer, 0, 0, 0, 0, 0},
};

// 标签1 starts empty and multi-line at 44 pixels high, so the text it shows is set after creation
// and may take more than one line.
const kit::ControlDesc kSystemBackup[] = {
    {"标签1", Kind::Label, 0, 20, 20, 340, 44, "", nullptr, kit::kDefaultColor, 0, kMultiLine},
    {"标签2", Kind::Label, 0, 20, 76, 340, 20, "【确定】 重启自动备份       【取消】 撤销本次操作"},
    {"按钮1", Kind::Button, 0, 76, 104, 100, 32, "确定"},
    {"按钮2", Kind::Button, 0, 204, 104, 100, 32, "取消"},
};

// The file dialog row has no size and uses its text as the filter, here a label and the pattern
// *.gho joined by "|".
const kit::ControlDesc kSystemRestore[] = {
    {"标签1", Kind::Label, 0, 20, 18, 200, 20, "系统镜像所在的路径"},
    {"编辑框1", Kind::Edit, 0, 20, 44, 284, 26},
    {"按钮1", Kind::Button, 0, 314, 43, 66, 28, "浏览"},
    {"按钮2", Kind::Button, 0, 140, 84, 120, 34, "立即还原"},
    {"标签2", Kind::Label, 0, 20, 130, 360, 20, "*如无特殊要求，默认即可。路径中请不要有空格或者中文。"},
    {"通用对话框1", Kind::FileDialog, 0, 0, 0, 0, 0, "(GHO文件)*.gho|*.gho"},
};

// caption, client width and height, style, Esc closes, in taskbar, tab, pages, background, controls
const kit::WindowDesc kRebootPromptDesc = {kRebootPromptCaption, 371, 159, WindowStyle::Plain, true, false,
                                           nullptr, 0, nullptr, kRebootPrompt};
// Each client area leaves a margin below its lowest control: in this window the buttons end at 104
// + 32 = 136 of 177, and in the restore window the note ends at 130 + 20 = 150 of 191.
const kit::WindowDesc kSystemBackupDesc = {kSystemBackupCaption, 380, 177, WindowStyle::Plain, true, false,
                                           nullptr, 0, nullptr, kSystemBackup};
const kit::WindowDesc kSystemRestoreDesc = {kSystemRestoreCaption, 400, 191, WindowStyle::Plain, true, false,
                                            nullptr, 0, nullptr, kSystemRestore};
}  // namespace

// The references point at namespace-scope constants, so they stay valid for the whole program.
const kit::WindowDesc& RebootPromptDesc() { return kRebootPromptDesc; }
const kit::WindowDesc& SystemBackupDesc() { return kSystemBackupDesc; }
const kit::WindowDesc& SystemRestoreDesc() { return kSystemRestoreDesc; }
