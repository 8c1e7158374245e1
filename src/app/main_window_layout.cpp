/*
 * Describes the main window as one constant table. The frame, navigation buttons, tab control,
 * footer, timer and balloon sit on page 0, the window itself, and every other control sits on one
 * of pages 1 to 7 of 选择夹EX1. MainWindowDesc hands the table to kit::Window::Create in
 * CreateMainWindow, and BindHandlers there attaches handlers by the same control names. A control
 * renamed here must therefore be renamed in that binding table too, or its clicks go unbound.
 */
#include "app/main_window_layout.h"

#include <iterator>

namespace {
using kit::Kind;
// COLORREF values read as 0x00BBGGRR, with blue in the high byte. The greys have equal channels,
// so the order does not matter for them. kGrey colours the stage and result labels of the two
// check pages and the page 4 scroll hint.
constexpr COLORREF kGrey = 0x808080;
// kMidGrey marks secondary text: the page 3 status lines and the captions ending in a colon on
// page 5, beside their kDark values.
constexpr COLORREF kMidGrey = 0x606060;
// kDark is the body text: the page 1 headline, the three backup check boxes, the page 5 values and
// the page 3 percent label. That label comes after 进度条EX4 and lies at x 191 to 247, within the
// bar's 59 to 392, so it is drawn over the bar.
constexpr COLORREF kDark = 0x333333;
// kWhite is the text of the frame caption and of every image button and plain button in the table.
constexpr COLORREF kWhite = 0xFFFFFF;
// Read as red 0x3E, green 0xA4, blue 0xE4, this is a blue. It is used for the link labels (share,
// site, data folder), the page 4 right-hand note and the bold page 5 percent. The one inline
// colour, 0x0000FF on 标签EX15, is pure red by the same byte order.
constexpr COLORREF kBlue = 0xE4A43E;
// kFooter colours only the two plain footer labels, 标签EX35 and 标签EX36; the footer's two links use
// kBlue.
constexpr COLORREF kFooter = 0x8C8C8C;
using kit::kBold;
using kit::kCenter;
using kit::kHidden;
using kit::kLink;
using kit::kMultiLine;
using kit::kRight;
using kit::kWrap;

// Later controls of a parent lie above earlier ones. Places of page controls are within the page.
const kit::ControlDesc kControls[] = {
    // name, kind, page, left, top, width, height, text, skin, colour, font size, flags
    {"窗口EX1", Kind::Frame, 0, 0, 0, 888, 628, kMainCaption, "frame", kWhite, 24, kBold},
    {"图片按钮EX3", Kind::ImageButton, 0, 273, 128, 161, 52, "一键重装", "nav_button", kWhite, 18, kBold},
    {"图片按钮EX4", Kind::ImageButton, 0, 473, 125, 161, 52, "实用工具", "nav_button", kWhite, 18, kBold},
    {"图片按钮EX13", Kind::ImageButton, 0, 819, 111, 53, 60, "官网", "site_button", kWhite, 12, kMultiLine},
    {"按钮EX2", Kind::Button, 0, 88, 32, 89, 33, "安装此系统", "cell_button", kWhite, 13, kHidden},
    {"选择夹EX1", Kind::Tab, 0, 2, 192, 880, 452},
    {"标签EX35", Kind::Label, 0, 30, 655, 98, 24, "", nullptr, kFooter, 12},
    {"标签EX36", Kind::Label, 0, 562, 655, 126, 24, "安全 · 快速 · 免费", nullptr, kFooter, 12, kRight},
    {"标签EX37", Kind::Label, 0, 728, 655, 64, 24, "一键分享", nullptr, kBlue, 12, kLink | kCenter},
    {"标签EX38", Kind::Label, 0, 825, 655, 56, 24, "官网", nullptr, kBlue, 12, kLink | kCenter},
    {"时钟1", Kind::Timer, 0, 0, 0, 0, 0},
    {"气球提示框4", Kind::Balloon, 0, 760, 56, 0, 0},

    // Page 1: start.
    {"图片框EX1", Kind::Picture, 1, 73, 63, 702, 322, "", "page1_hero"},
    {"标签EX40", Kind::Label, 1, 423, 120, 280, 48, "", nullptr, kDark, 28, kBold},
    {"图片按钮EX1", Kind::ImageButton, 1, 461, 287, 202, 50, "立即开始检测", "start_button", kWhite, 18, kBold},

    // Page 2: reinstall checks. A stage label's failure text takes two lines.
    {"图片框EX2", Kind::Picture, 2, 30, 0, 832, 452, "", "page_check_bg"},
    {"标签EX1", Kind::Label, 2, 94, 180, 178, 36, "检测基础运行环境", nullptr, kGrey, 14, kWrap},
    {"标签EX2", Kind::Label, 2, 94, 256, 178, 32, "检测软件安装环境", nullptr, kGrey, 14, kWrap},
    {"标签EX3", Kind::Label, 2, 94, 325, 178, 35, "检测网络联通状态", nullptr, kGrey, 14, kWrap},
    {"进度条EX1", Kind::ProgressBar, 2, 320, 167, 169, 12},
    {"进度条EX2", Kind::ProgressBar, 2, 320, 237, 169, 12},
    {"进度条EX3", Kind::ProgressBar, 2, 320, 307, 169, 12},
    {"图片框EX3", Kind::Picture, 2, 518, 160, 24, 24, "", "pending"},
    {"图片框EX4", Kind::Picture, 2, 518, 230, 24, 24, "", "pending"},
    {"图片框EX5", Kind::Picture, 2, 518, 300, 24, 24, "", "pending"},
    {"标签EX4", Kind::Label, 2, 680, 162, 161, 24, "", nullptr, kGrey, 13},
    {"标签EX6", Kind::Label, 2, 680, 199, 161, 24, "", nullptr, kGrey, 13},
    {"标签EX5", Kind::Label, 2, 680, 236, 161, 24, "", nullptr, kGrey, 13},
    {"标签EX7", Kind::Label, 2, 680, 273, 161, 24, "", nullptr, kGrey, 13},
    {"标签EX8", Kind::Label, 2, 680, 310, 161, 24, "", nullptr, kBlue, 13, kLink},
    {"图片按钮EX6", Kind::ImageButton, 2, 332, 381, 224, 50, "下一步", "next_button", kWhite, 18, kBold | kit::kDisabled},

    // Page 3: pre-install backup.
    {"图片框EX6", Kind::Picture, 3, 29, 0, 832, 452, "", "page_backup_bg"},
    {"选择框EX1", Kind::CheckBox, 3, 87, 156, 121, 24, "我的文档", nullptr, kDark, 14},
    {"选择框EX2", Kind::CheckBox, 3, 87, 195, 121, 24, "收藏夹", nullptr, kDark, 14},
    {"选择框EX3", Kind::CheckBox, 3, 87, 232, 121, 24, "系统桌面", nullptr, kDark, 14},
    {"标签EX9", Kind::Label, 3, 236, 156, 177, 24, "", nullptr, kGrey, 13},
    {"标签EX10", Kind::Label, 3, 236, 195, 177, 24, "", nullptr, kGrey, 13},
    {"标签EX11", Kind::Label, 3, 236, 232, 177, 24, "", nullptr, kGrey, 13},
    {"标签EX12", Kind::Label, 3, 148, 274, 268, 24, "", nullptr, kMidGrey, 13},
    {"进度条EX4", Kind::ProgressBar, 3, 59, 314, 333, 12},
    {"标签EX14", Kind::Label, 3, 191, 312, 56, 16, "0%", nullptr, kDark, 11, kCenter},
    {"标签EX13", Kind::Label, 3, 57, 336, 359, 24, "准备备份...", nullptr, kMidGrey, 13},
    {"图片按钮EX7", Kind::ImageButton, 3, 332, 381, 224, 50, "开始备份", "next_button", kWhite, 18, kBold},

    // Page 4: system catalog.
    {"图片框EX7", Kind::Picture, 4, 31, 3, 818, 78, "", "catalog_banner"},
    {"按钮EX1", Kind::Button, 4, 776, 16, 64, 32, "刷新", "refresh_button", kWhite, 14, kBold},
    {"超级列表框EX1", Kind::CatalogList, 4, 18, 99, 856, 328},
    {"标签EX15", Kind::Label, 4, 136, 432, 560, 24, "", nullptr, 0x0000FF, 13},
    {"标签EX39", Kind::Label, 4, 240, 432, 352, 16, "*滑动鼠标滚轮可以看到更多系统哦！", nullptr, kGrey, 12},
    {"标签EX41", Kind::Label, 4, 614, 432, 254, 16, "", nullptr, kBlue, 12, kRight},

    // Page 5: download progress.
    {"图片框EX8", Kind::Picture, 5, 96, 3, 701, 89, "", "download_banner"},
    {"标签EX16", Kind::Label, 5, 112, 120, 80, 16, "预装系统：", nullptr, kMidGrey, 13},
    {"标签EX17", Kind::Label, 5, 193, 120, 183, 16, "", nullptr, kDark, 13},
    {"标签EX18", Kind::Label, 5, 378, 120, 94, 16, "保存路径：", nullptr, kMidGrey, 13},
    {"标签EX19", Kind::Label, 5, 474, 120, 319, 16, "", nullptr, kDark, 13},
    {"标签EX20", Kind::Label, 5, 112, 160, 86, 16, "系统大小：", nullptr, kMidGrey, 13},
    {"标签EX21", Kind::Label, 5, 201, 160, 80, 16, "", nullptr, kDark, 13},
    {"标签EX23", Kind::Label, 5, 282, 160, 72, 16, "下载速度：", nullptr, kMidGrey, 13},
    {"标签EX22", Kind::Label, 5, 355, 160, 90, 16, "", nullptr, kDark, 13},
    {"标签EX25", Kind::Label, 5, 448, 160, 66, 16, "已下载：", nullptr, kMidGrey, 13},
    {"标签EX24", Kind::Label, 5, 514, 160, 100, 16, "", nullptr, kDark, 13},
    {"标签EX27", Kind::Label, 5, 616, 160, 74, 16, "下载进度：", nullptr, kMidGrey, 13},
    {"标签EX26", Kind::Label, 5, 690, 160, 78, 16, "", nullptr, kBlue, 13, kBold},
    {"进度条EX5", Kind::ProgressBar, 5, 104, 200, 664, 32},

    // Page 6: tools checks.
    {"图片框EX9", Kind::Picture, 6, 15, 6, 860, 440, "", "page_tools_bg"},
    {"标签EX29", Kind::Label, 6, 93, 175, 178, 36, "检测基础运行环境", nullptr, kGrey, 14, kWrap},
    {"标签EX28", Kind::Label, 6, 93, 251, 178, 32, "检测软件安装环境", nullptr, kGrey, 14, kWrap},
    {"进度条EX6", Kind::ProgressBar, 6, 319, 162, 169, 12},
    {"进度条EX7", Kind::ProgressBar, 6, 319, 232, 169, 12},
    {"图片框EX10", Kind::Picture, 6, 517, 155, 24, 24, "", "pending"},
    {"图片框EX11", Kind::Picture, 6, 517, 225, 24, 24, "", "pending"},
    {"标签EX30", Kind::Label, 6, 679, 158, 161, 24, "", nullptr, kGrey, 13},
    {"标签EX31", Kind::Label, 6, 679, 195, 161, 24, "", nullptr, kGrey, 13},
    {"标签EX32", Kind::Label, 6, 679, 232, 161, 24, "", nullptr, kGrey, 13},
    {"标签EX33", Kind::Label, 6, 679, 269, 161, 24, "", nullptr, kGrey, 13},
    {"标签EX34", Kind::Label, 6, 679, 306, 161, 24, "", nullptr, kGrey, 13},
    {"图片按钮EX8", Kind::ImageButton, 6, 331, 376, 224, 50, "下一步", "next_button", kWhite, 18, kBold | kit::kDisabled},

    // Page 7: tools tiles.
    {"图片框EX12", Kind::Picture, 7, 42, 42, 400, 190, "", "tile_data_backup"},
    {"图片框EX13", Kind::Picture, 7, 441, 42, 400, 190, "", "tile_system_backup"},
    {"图片框EX14", Kind::Picture, 7, 42, 231, 400, 190, "", "tile_data_restore"},
    {"图片框EX15", Kind::Picture, 7, 441, 231, 400, 190, "", "tile_system_restore"},
    {"图片按钮EX9", Kind::ImageButton, 7, 249, 181, 140, 36, "资料备份", "tile_button", kWhite, 15, kBold},
    {"图片按钮EX10", Kind::ImageButton, 7, 249, 371, 140, 36, "资料还原", "tile_button", kWhite, 15, kBold},
    {"图片按钮EX11", Kind::ImageButton, 7, 646, 181, 140, 36, "系统备份", "tile_button", kWhite, 15, kBold},
    {"图片按钮EX12", Kind::ImageButton, 7, 646, 371, 140, 36, "系统还原", "tile_button", kWhite, 15, kBold},
};

// The window is 888 by 682 while the frame control is 628 high, so the footer labels at top 655,
// 24 high, end at 679: below the frame yet inside the window. The tab at top 192 with height 452
// ends at 644. Page places are within it, so page 2's 图片按钮EX6 at top 381, 50 high, ends at 431
// inside the page. The 7 after the tab's name matches the highest page number the table uses.
const kit::WindowDesc kMainDesc = {
    kMainCaption, kMainWidth, kMainHeight, kit::WindowStyle::Skinned,
    /*escCloses=*/false, /*inTaskbar=*/true, "选择夹EX1", 7, "main_bg", kControls, /*deferHiddenPages=*/true,
};
}  // namespace

// Returns a reference to a namespace-scope constant, so the reference stays valid for the whole
// run; CreateMainWindow passes it to kit::Window::Create.
const kit::WindowDesc& MainWindowDesc() { return kMainDesc; }
