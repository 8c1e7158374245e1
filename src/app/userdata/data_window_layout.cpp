/*
 * Describes the data backup and restore windows as two fixed tables of controls with the same
 * names and kinds, so the shared handlers find each control by name in either window. The two
 * windows have the same size. They differ in title, texts, the positions of the controls and
 * whether Esc closes them.
 */
#include "app/userdata/data_window_layout.h"

namespace {
using kit::Kind;

const char kNote1[] = "*智能备份，一键备份QQ聊天记录、收藏夹等";
const char kNote2[] = "*超好体验、超高享受！";

// Places are in the client area; the window's size is its outer size.
const kit::ControlDesc kBackupControls[] = {
    // name, kind, page, left, top, width, height, text, skin
    {"标签1", Kind::Label, 0, 24, 24, 296, 24, kNote1},
    {"标签2", Kind::Label, 0, 24, 48, 256, 24, kNote2},
    {"图片框1", Kind::Picture, 0, 32, 96, 24, 24, "", "folder_person"},
    {"选择框1", Kind::CheckBox, 0, 72, 102, 112, 24, "备份 我的文档"},
    {"图片框3", Kind::Picture, 0, 32, 136, 24, 24, "", "folder_star"},
    {"选择框2", Kind::CheckBox, 0, 72, 142, 112, 24, "备份 我的收藏夹"},
    {"图片框2", Kind::Picture, 0, 32, 176, 24, 24, "", "desktop_screen"},
    {"选择框3", Kind::CheckBox, 0, 72, 181, 112, 24, "备份 桌面文件"},
    {"进度条1", Kind::ProgressBar, 0, 18, 221, 296, 16},
    // Wide enough for "100.00%", as in the restore window; its text still starts where it did.
    {"透明标签1", Kind::Label, 0, 156, 221, 83, 16, "0%"},
    {"透明标签2", Kind::Label, 0, 22, 250, 248, 16, "准备备份"},
    {"按钮1", Kind::Button, 0, 92, 270, 128, 32, "开始备份"},
};

// Every control sits 16 px higher than in the backup window and 2 px further left. The percent
// label is the one exception: it moves 7 px left.
const kit::ControlDesc kRestoreControls[] = {
    {"标签1", Kind::Label, 0, 22, 8, 296, 24, kNote1},
    {"标签2", Kind::Label, 0, 22, 32, 256, 24, kNote2},
    {"图片框1", Kind::Picture, 0, 30, 80, 24, 24, "", "folder_person"},
    {"选择框1", Kind::CheckBox, 0, 70, 86, 112, 24, "恢复 我的文档"},
    {"图片框3", Kind::Picture, 0, 30, 120, 24, 24, "", "folder_star"},
    {"选择框2", Kind::CheckBox, 0, 70, 126, 112, 24, "恢复 我的收藏夹"},
    {"图片框2", Kind::Picture, 0, 30, 160, 24, 24, "", "desktop_screen"},
    {"选择框3", Kind::CheckBox, 0, 70, 165, 112, 24, "恢复 桌面文件"},
    {"进度条1", Kind::ProgressBar, 0, 16, 205, 296, 16},
    {"透明标签1", Kind::Label, 0, 149, 205, 83, 16, "0%"},
    {"透明标签2", Kind::Label, 0, 20, 234, 248, 16, "准备恢复"},
    {"按钮1", Kind::Button, 0, 90, 254, 128, 32, "开始恢复"},
};

const kit::WindowDesc kBackupWindow = {
    "备份资料", kDataWindowWidth, kDataWindowHeight, kit::WindowStyle::Plain,
    /*escCloses=*/false, /*inTaskbar=*/true, nullptr, 0, nullptr, kBackupControls,
};
const kit::WindowDesc kRestoreWindow = {
    "恢复资料", kDataWindowWidth, kDataWindowHeight, kit::WindowStyle::Plain,
    /*escCloses=*/true, /*inTaskbar=*/true, nullptr, 0, nullptr, kRestoreControls,
};
}  // namespace

// Returns references to namespace-scope constants, which stay valid for the whole program.
const kit::WindowDesc& DataBackupWindowDesc() { return kBackupWindow; }
const kit::WindowDesc& DataRestoreWindowDesc() { return kRestoreWindow; }
