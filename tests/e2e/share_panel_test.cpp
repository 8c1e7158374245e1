// The share panel in the real program: opened from the footer, closed with Esc and with its
// close button, opened again with the same pictures; painted whole when resized.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "e2e_helpers.h"
#include "kit/control_name.h"
#include "support/app_driver.h"
#include "support/test_paths.h"

namespace {

const char kCaption[] = "Tolvrik一键重装系统";
struct Picture {
  const char* name;
  const char* artwork;
};
const Picture kPictures[] = {
    {"图片框EX1", "share_qr"}, {"图片框1", "share_microblog"}, {"图片框3", "share_im_microblog"},
    {"图片框4", "share_im"},   {"图片框2", "share_forum"},
};

struct PanelSearch {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindPanelProc(HWND h, LPARAM l) {
  auto* s = reinterpret_cast<PanelSearch*>(l);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid == s->pid && IsWindowVisible(h) && e2e::FindControl(h, "图片框1")) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

// The panel has no caption: it is the program's visible window holding the share pictures.
HWND WaitForPanel(const e2e::AppDriver& app) {
  PanelSearch s{app.Pid(), nullptr};
  e2e::WaitUntil(
      [&] {
        EnumWindows(FindPanelProc, reinterpret_cast<LPARAM>(&s));
        return s.found != nullptr;
      },
      10000);
  return s.found;
}

// The panel as drawn, once two looks in a row agree.
std::vector<uint32_t> SettledLook(HWND panel) {
  RECT r;
  GetWindowRect(panel, &r);
  return e2e_help::SettledPixels(r);
}

// How many colours a picture box shows in the panel's look (a decoded picture has many).
size_t Colours(const std::vector<uint32_t>& look, HWND panel, HWND control) {
  RECT pr, cr;
  GetWindowRect(panel, &pr);
  GetWindowRect(control, &cr);
  int width = pr.right - pr.left;
  std::set<uint32_t> seen;
  for (int y = cr.top; y < cr.bottom; ++y)
    for (int x = cr.left; x < cr.right; ++x) seen.insert(look[(y - pr.top) * width + (x - pr.left)]);
  return seen.size();
}

TEST(SharePanel, FooterLinkOpensItEscClosesItAndItOpensAgainAlike) {
  std::string scratch = testing_paths::ScratchDir("share_panel_e2e");
  std::string trace = scratch + "\\trace.txt";
  e2e::AppDriver app;
  e2e::EnvList env = e2e::OfflineEnv();
  env.insert(env.end(), {{"TOLVRIK_TRACE_FILE", trace}, {"TOLVRIK_RECORD_ONLY", "1"}});
  ASSERT_TRUE(app.Start(testing_paths::BinDir() + "\\Tolvrik.exe", env));
  HWND main = app.WaitForWindow(kCaption);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(main) != FALSE; }, 15000));
  HWND link = e2e::FindControl(main, "标签EX37");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(e2e::WindowText(link), "一键分享");

  // First opening: a captionless, centred, modal panel with its pictures.
  e2e::Click(link);
  HWND panel = WaitForPanel(app);
  ASSERT_NE(panel, nullptr) << "一键分享 opened no panel";
  EXPECT_EQ(e2e::WindowText(panel), "");
  RECT r;
  GetWindowRect(panel, &r);
  EXPECT_EQ(r.right - r.left, 296);
  EXPECT_EQ(r.bottom - r.top, 198);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 296) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 198) / 2);
  EXPECT_NE(e2e::FindControl(panel, "窗口EX1.最小化"), nullptr);
  EXPECT_NE(e2e::FindControl(panel, "窗口EX1.关闭"), nullptr);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindowEnabled(main); }, 2000)) << "the panel is modal";
  for (const Picture& p : kPictures) EXPECT_EQ(e2e::ControlText(panel, p.name), p.artwork) << p.name;
  std::vector<uint32_t> first = SettledLook(panel);
  for (const Picture& p : kPictures)
    EXPECT_GT(Colours(first, panel, e2e::FindControl(panel, p.name)), 8u) << p.name << " shows no picture";
  std::string shots = testing_paths::SourceDir() + "\\build\\screenshots";
  CreateDirectoryA(shots.c_str(), nullptr);
  EXPECT_TRUE(e2e::SaveScreenshot(shots + "\\share_panel.bmp"));

  // A picture opens its page and the panel stays.
  e2e::Click(e2e::FindControl(panel, "图片框1"));
  EXPECT_TRUE(e2e::WaitUntil(
      [&] { return testing_paths::ReadFileBytes(trace).find("OpenUrl http://service.weibo.com/") != std::string::npos; },
      5000));
  EXPECT_TRUE(IsWindowVisible(panel));

  e2e::PressKey(panel, VK_ESCAPE);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(panel); }, 5000)) << "Esc left the panel open";
  EXPECT_TRUE(e2e::WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }, 2000));

  // Second opening: the same pictures, drawn the same; its close button closes it too.
  e2e::Click(link);
  HWND again = WaitForPanel(app);
  ASSERT_NE(again, nullptr) << "the panel did not open a second time";
  for (const Picture& p : kPictures) EXPECT_EQ(e2e::ControlText(again, p.name), p.artwork) << p.name;
  EXPECT_TRUE(SettledLook(again) == first) << "the second opening looks different";
  e2e::Click(e2e::FindControl(again, "窗口EX1.关闭"));
  ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(again); }, 5000)) << "the close button left the panel open";
  EXPECT_TRUE(e2e::WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }, 2000));

  std::string lines = testing_paths::ReadFileBytes(trace);
  EXPECT_EQ(lines.find("OpenUrl"), lines.rfind("OpenUrl")) << "one release, one address: " << lines;
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(app.WaitExit(15000));
}

// Dragging the panel's corner to a larger and then to a smaller size, through the sizes in
// between: at each size the panel is painted whole. Its border runs round the edge, above the
// pictures that a smaller panel cuts; its title band (26 rows) runs the whole width, with both
// buttons inside it at its right end; the rest outside the pictures is white, with no line
// left from an earlier size. The pictures keep their places and sizes.
TEST(SharePanel, ResizedPanelIsPaintedWhole) {
  const uint32_t kBorder = 0xBECDDC, kWhite = 0xFFFFFF;  // RGB 190,205,220 and white
  const int kBand = 26;
  e2e::AppDriver app;
  ASSERT_TRUE(app.Start(testing_paths::BinDir() + "\\Tolvrik.exe", e2e::OfflineEnv()));
  HWND main = app.WaitForWindow(kCaption);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(main) != FALSE; }, 15000));
  e2e::Click(e2e::FindControl(main, "标签EX37"));
  HWND panel = WaitForPanel(app);
  ASSERT_NE(panel, nullptr);
  SettledLook(panel);

  struct Case {
    const char* what;
    SIZE steps[3];  // the last is where the drag ends
  } cases[] = {
      {"as designed", {{296, 198}, {296, 198}, {296, 198}}},
      {"larger", {{331, 233}, {367, 262}, {400, 300}}},
      {"smaller", {{352, 240}, {281, 187}, {250, 150}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const SIZE& s : c.steps) {
      SetWindowPos(panel, nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      Sleep(60);
    }
    RECT pr;
    GetWindowRect(panel, &pr);
    const int w = pr.right - pr.left, h = pr.bottom - pr.top;
    ASSERT_EQ(w, c.steps[2].cx);
    ASSERT_EQ(h, c.steps[2].cy);
    std::vector<uint32_t> px = SettledLook(panel);
    auto local = [&](HWND child) {
      RECT r;
      GetWindowRect(child, &r);
      OffsetRect(&r, -pr.left, -pr.top);
      return r;
    };
    std::vector<RECT> pictures, buttons;
    for (const Picture& p : kPictures) {
      RECT r = local(e2e::FindControl(panel, p.name));
      pictures.push_back(r);
    }
    RECT microblog = local(e2e::FindControl(panel, "图片框1"));
    EXPECT_EQ(microblog.left, 160);
    EXPECT_EQ(microblog.top, 26);
    EXPECT_EQ(microblog.right - microblog.left, 66);
    for (const char* name : {"窗口EX1.最小化", "窗口EX1.关闭"}) {
      SCOPED_TRACE(name);
      HWND button = e2e::FindControl(panel, name);
      ASSERT_NE(button, nullptr);
      RECT b = local(button);
      buttons.push_back(b);
      EXPECT_TRUE(IsWindowVisible(button));
      EXPECT_GE(b.top, 1) << "below the border";
      EXPECT_LE(b.bottom, kBand) << "inside the title band";
      EXPECT_GE(b.left, 1);
      EXPECT_LE(b.right, w - 1) << "inside the right border";
      EXPECT_GT(b.right, w - 60) << "at the band's right end";
    }
    EXPECT_NE(px[13 * w + 1], kWhite) << "no title band";
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        POINT p = {x, y};
        auto inside = [&](const std::vector<RECT>& rects) {
          for (const RECT& r : rects)
            if (PtInRect(&r, p)) return true;
          return false;
        };
        uint32_t want;
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
          want = kBorder;
        else if (inside(pictures) || inside(buttons))
          continue;
        else if (y < kBand)
          want = px[y * w + 1];  // the band's colour of that row, at its left end
        else
          want = kWhite;
        if (px[y * w + x] != want && ++wrong <= 5)
          ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << px[y * w + x] << " instead of " << want;
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels painted wrong";
  }
  PostMessageA(panel, WM_CLOSE, 0, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(panel); }, 5000));
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(app.WaitExit(15000));
}

}  // namespace
