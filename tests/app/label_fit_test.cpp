// Every label that shows one of the program's texts, fixed or formed, holds its longest text
// whole in the program's font: measured with the font the label draws with, against the part
// of its box that the window or page shows. Wrapping stage labels are read off the screen by
// the end-to-end tests instead, and value cells (a system's name, a save path) may be cut.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_layout.h"
#include "app/userdata/data_window_layout.h"
#include "deploy/deploy_windows_layout.h"
#include "kit/draw.h"
#include "kit/framework.h"
#include "kit/kit.h"

namespace {

struct Fit {
  const char* name;
  std::vector<std::string> texts;
};

const kit::ControlDesc* Row(const kit::WindowDesc& desc, const std::string& name) {
  for (const kit::ControlDesc& d : desc.controls)
    if (name == d.name) return &d;
  return nullptr;
}

// The texts of one window's labels (and check boxes) against their boxes.
void ExpectFits(const kit::WindowDesc& desc, const std::vector<Fit>& fits) {
  std::shared_ptr<kit::Window> w = kit::Window::Create(desc);
  ASSERT_TRUE(w) << desc.caption;
  // A page shows what lies within the tab's place.
  RECT page = {0, 0, 0, 0};
  if (desc.tab) {
    const kit::ControlDesc* tab = Row(desc, desc.tab);
    ASSERT_TRUE(tab);
    page = {0, 0, tab->width, tab->height};
  }
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Fit& f : fits) {
    const kit::ControlDesc* row = Row(desc, f.name);
    kit::Control* c = w->Find(f.name);
    ASSERT_TRUE(row && c) << desc.caption << " " << f.name;
    RECT box = c->Bounds();
    OffsetRect(&box, -box.left, -box.top);
    if (row->page > 0) {
      RECT shown = page;
      OffsetRect(&shown, -row->left, -row->top);
      IntersectRect(&box, &box, &shown);
    }
    // A check box's mark and the gap after it come first.
    if (row->kind == kit::Kind::CheckBox) box.left += 21;
    kit::TextLook look = c->Look();
    HGDIOBJ old = SelectObject(dc, kit::UiFont(look.size, look.bold));
    for (const std::string& text : f.texts) {
      SIZE size = {};
      RECT need = box;
      if (row->flags & kit::kMultiLine) {
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        size = {need.right - need.left, need.bottom - need.top};
      } else {
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
      }
      const int width = box.right - box.left, height = box.bottom - box.top;
      std::printf("[ measure  ] %s %s: %ldx%ld in %dx%d\n", desc.caption, f.name, size.cx, size.cy, width, height);
      EXPECT_LE(size.cx, width) << desc.caption << " " << f.name << ": " << text;
      EXPECT_LE(size.cy, height) << desc.caption << " " << f.name << ": " << text;
    }
    SelectObject(dc, old);
  }
  DeleteDC(dc);
  w->Destroy();
  kit::DispatchPendingMessages();
}

std::vector<std::string> Counts(std::initializer_list<const char*> prefixes) {
  std::vector<std::string> out;
  for (const char* p : prefixes) out.push_back(std::string(p) + "12345/12345");
  return out;
}

TEST(LabelFit, MainWindowLabelsHoldTheirLongestTexts) {
  // The systems the program runs on (a server edition's longer name, such as "Windows Server
  // 2008 R2 (64位)", ends in "..." there).
  const std::vector<std::string> osNames = {"Windows XP (32位)", "Windows Vista (64位)", "Windows 7 (64位)",
                                            "Windows 8 (64位)"};
  const std::vector<std::string> sizes = {"1023.99KB", "1023.99MB", "1023.99GB"};
  std::vector<std::string> backupStatus = Counts({"当前我的文档备份", "当前收藏夹备份", "当前系统桌面备份"});
  backupStatus.push_back("准备备份...");
  const std::vector<Fit> fits = {
      {"标签EX35", {"版本：2.2"}},
      {"标签EX36", {"安全 · 快速 · 免费"}},
      {"标签EX37", {"一键分享"}},
      {"标签EX38", {"官网"}},
      {"标签EX40", {"Tolvrik一键重装系统"}},
      {"标签EX4", osNames},
      {"标签EX30", osNames},
      {"标签EX6", {"中文（简体，中国）"}},
      {"标签EX31", {"中文（简体，中国）"}},
      {"标签EX5", {"C:\\"}},
      {"标签EX32", {"C:\\"}},
      {"标签EX7", {"NTFS", "FAT32"}},
      {"标签EX33", {"NTFS", "FAT32"}},
      {"标签EX8", {"D:\\marvosk"}},
      {"标签EX34", {"D:\\marvosk"}},
      {"选择框EX1", {"我的文档"}},
      {"选择框EX2", {"收藏夹"}},
      {"选择框EX3", {"系统桌面"}},
      {"标签EX12", {"D:\\marvosk\\备份资料"}},
      {"标签EX13", backupStatus},
      {"标签EX14", {"0%", "100.00%"}},
      {"标签EX15", {"获取系统列表失败！刷新或者重启软件重试！"}},
      {"标签EX39", {"*滑动鼠标滚轮可以看到更多系统哦！"}},
      {"标签EX41",
       {"当前电脑配置推荐： Windows 7  64位", "当前电脑配置推荐： Windows 7  32位", "当前电脑配置推荐： Windows XP sp3"}},
      {"标签EX16", {"预装系统："}},
      {"标签EX18", {"保存路径："}},
      {"标签EX20", {"系统大小："}},
      {"标签EX21", sizes},
      {"标签EX23", {"下载速度："}},
      {"标签EX22", {"1023.99KB/S", "1023.99MB/S"}},
      {"标签EX25", {"已下载："}},
      {"标签EX24", sizes},
      {"标签EX27", {"下载进度："}},
      {"标签EX26", {"100.00%"}},
  };
  ExpectFits(MainWindowDesc(), fits);
}

TEST(LabelFit, DataWindowLabelsHoldTheirLongestTexts) {
  for (bool backup : {true, false}) {
    const char* verb = backup ? "备份" : "恢复";
    std::vector<std::string> status =
        backup ? Counts({"当前我的文档备份", "当前收藏夹备份", "当前系统桌面备份"})
               : Counts({"当前我的文档恢复", "当前我的收藏夹恢复", "当前系统桌面恢复"});
    status.push_back(std::string("准备") + verb);
    status.push_back(std::string(verb) + "完成");
    ExpectFits(backup ? DataBackupWindowDesc() : DataRestoreWindowDesc(),
               {{"标签1", {"*智能备份，一键备份QQ聊天记录、收藏夹等"}},
                {"标签2", {"*超好体验、超高享受！"}},
                {"选择框1", {std::string(verb) + " 我的文档"}},
                {"选择框2", {std::string(verb) + " 我的收藏夹"}},
                {"选择框3", {std::string(verb) + " 桌面文件"}},
                {"透明标签1", {"0%", "8.33%", "66.67%", "100.00%"}},
                {"透明标签2", status}});
  }
}

TEST(LabelFit, DeploymentWindowLabelsHoldTheirTexts) {
  ExpectFits(RebootPromptDesc(),
             {{"标签1",
               {"一键重装系统已部署完成，系统重启后马上进入自动重装界\r\n\r\n面。点击 “取消” 按钮将会撤销本次重装任务。"}}});
  ExpectFits(SystemBackupDesc(), {{"标签1", {"即将把C盘（1:1）系统备份到D:\\marvosk\\qrx.gho"}},
                                  {"标签2", {"【确定】 重启自动备份       【取消】 撤销本次操作"}}});
  ExpectFits(SystemRestoreDesc(), {{"标签1", {"系统镜像所在的路径"}},
                                   {"标签2", {"*如无特殊要求，默认即可。路径中请不要有空格或者中文。"}}});
}

}  // namespace
