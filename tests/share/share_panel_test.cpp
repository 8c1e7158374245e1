// The share panel built in this process: what each picture opens, its pictures, its edges.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/share/share_panel.h"
#include "kit/control.h"
#include "kit/image.h"
#include "support/test_paths.h"

namespace {

// Each address written out whole, as the services must receive it (GBK title, site as is).
struct Case {
  // Name of the picture control to click.
  const char* picture;
  const char* address;
};
const Case kCases[] = {
    {"图片框1",
     "http://service.weibo.com/share/share.php?url=http://www.tolvrik.com&pic=http://www.tolvrik.com/assets/img/"
     "index_fun.gif&title=Tolvrik一键重装系统的软件，推荐给大家-http://www.tolvrik.com"},
    {"图片框3",
     "http://share.v.t.qq.com/index.php?c=share&a=index&url=http://www.tolvrik.com&pic=http://www.tolvrik.com/assets/"
     "img/index_fun.gif&title=Tolvrik一键重装系统的软件，推荐给大家-http://www.tolvrik.com"},
    {"图片框4",
     "http://connect.qq.com/widget/shareqq/index.html?url=http://www.tolvrik.com&pic=http://www.tolvrik.com/assets/img/"
     "index_fun.gif&title=Tolvrik一键重装系统的软件，推荐给大家-http://www.tolvrik.com"},
    {"图片框2",
     "http://s.share.baidu.com/?click=1&url=http://www.tolvrik.com&uid=0&to=tieba&type=text&pic=http://"
     "www.tolvrik.com/assets/img/index_fun.gif&title=Tolvrik一键重装系统的软件，推荐给大家-http://www.tolvrik.com"},
};

// Splits on CRLF and drops any text after the last CRLF, so only complete trace lines count. Empty
// text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// A press and a release of the left button inside the control.
void ClickOn(HWND h) {
  // Sent so the click handler has finished, and written its trace line, before ClickOn returns.
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
}

class SharePanel : public testing::Test {
 protected:
  // The environment is set before the panel is created. The tests expect each address it opens to
  // appear in trace_ as a line "OpenUrl <address>".
  void SetUp() override {
    trace_ = testing_paths::ScratchDir("share_panel") + "\\trace.txt";
    SetEnvironmentVariableA("TOLVRIK_TRACE_FILE", trace_.c_str());
    SetEnvironmentVariableA("TOLVRIK_RECORD_ONLY", "1");
    // The global SiteAddress is pointed at site_ so a test can change the site. TearDown restores
    // the saved pointer.
    savedSite_ = SiteAddress;
    SiteAddress = &site_;
    panel_ = CreateSharePanel();
    ASSERT_TRUE(panel_);
  }
  void TearDown() override {
    // The panel is destroyed only if a test has not already closed it.
    if (panel_ && panel_->Alive()) DestroyWindow(panel_->Hwnd());
    SiteAddress = savedSite_;
    SetEnvironmentVariableA("TOLVRIK_RECORD_ONLY", nullptr);
    SetEnvironmentVariableA("TOLVRIK_TRACE_FILE", nullptr);
  }
  // Deleting the file after reading means each call returns only the lines written since the
  // previous call.
  std::vector<std::string> TakeTrace() {
    std::vector<std::string> lines = Lines(testing_paths::ReadFileBytes(trace_));
    DeleteFileA(trace_.c_str());
    return lines;
  }
  HWND Control(const char* name) {
    kit::Control* c = panel_->Find(name);
    return c ? c->Hwnd() : nullptr;
  }

  std::string trace_;
  std::string site_ = "http://www.tolvrik.com";
  std::string* savedSite_ = nullptr;
  std::shared_ptr<kit::Window> panel_;
};

TEST_F(SharePanel, EachPictureOpensExactlyItsOwnAddressOncePerRelease) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.picture);
    HWND picture = Control(c.picture);
    ASSERT_TRUE(picture);
    ClickOn(picture);
    // One click gives exactly one line, holding the whole address.
    EXPECT_EQ(TakeTrace(), std::vector<std::string>{std::string("OpenUrl ") + c.address});
    ClickOn(picture);
    EXPECT_EQ(TakeTrace().size(), 1u) << "a second release opens it again";
    EXPECT_TRUE(panel_->Alive()) << "the panel stays open";
  }
  // 图片框EX1 has no click handler, so clicking it must write nothing.
  ClickOn(Control("图片框EX1"));
  EXPECT_TRUE(TakeTrace().empty()) << "the QR code picture has no event";
}

TEST_F(SharePanel, TitleGoesOutInGbkAndTheSiteUnencoded) {
  // Spelled in bytes, so a change of the source or execution character set shows here.
  const std::string gbkTitle =
      "Tolvrik\xD2\xBB\xBC\xFC\xD6\xD8\xD7\xB0\xCF\xB5\xCD\xB3\xB5\xC4\xC8\xED\xBC\xFE\xA3\xAC"
      "\xCD\xC6\xBC\xF6\xB8\xF8\xB4\xF3\xBC\xD2-";
  // The site is changed after the panel exists, so the address has to take the site as it stands
  // at click time.
  site_ = "http://127.0.0.1:8080";
  ClickOn(Control("图片框2"));
  std::vector<std::string> lines = TakeTrace();
  ASSERT_EQ(lines.size(), 1u);
  const std::string& a = lines[0];
  // The address must end with the GBK title immediately followed by the site.
  EXPECT_EQ(a.substr(a.size() - gbkTitle.size() - site_.size()), gbkTitle + site_);
  EXPECT_NE(a.find("&url=http://127.0.0.1:8080&uid=0"), std::string::npos) << a;
  // No percent-escape may appear anywhere, neither in the title nor in the site.
  EXPECT_EQ(a.find('%'), std::string::npos) << a;
}

const std::string kServicePictures[] = {"图片框1", "图片框2", "图片框3", "图片框4"};

// Every picture of the panel is one of our files, listed in the resources, of its box's size
// (the frame's: the title band); the four service pictures are JPEG.
TEST_F(SharePanel, PicturesAreListedAndFitTheirBoxes) {
  std::string folder = testing_paths::SourceDir() + "\\resources\\share\\";
  std::string rc = testing_paths::ReadFileBytes(folder + "share.rc");
  int pictures = 0;
  // Only controls that name a skin are checked.
  for (const kit::ControlDesc& d : SharePanelDesc().controls) {
    if (!d.skin) continue;
    SCOPED_TRACE(d.name);
    // Looks for the skin's line in share.rc. The file name starts after "share/" and runs to the
    // next quote.
    std::string key = std::string(d.skin) + " RCDATA \"share/";
    size_t at = rc.find(key);
    ASSERT_NE(at, std::string::npos) << rc;
    std::string file = rc.substr(at + key.size(), rc.find('"', at + key.size()) - at - key.size());
    std::string bytes = testing_paths::ReadFileBytes(folder + file);
    if (std::find(std::begin(kServicePictures), std::end(kServicePictures), std::string(d.name)) !=
        std::end(kServicePictures)) {
      ++pictures;
      // The four service pictures must decode with the JPEG decoder specifically. The count is
      // checked after the loop.
      auto jpeg = kit::DecodeJpeg(bytes);
      ASSERT_TRUE(jpeg) << file;
    }
    auto picture = kit::DecodePicture(bytes);
    ASSERT_TRUE(picture) << file;
    EXPECT_EQ(picture->Width(), d.width);
    // The frame's picture is its title band, above the pictures at top 26.
    EXPECT_EQ(picture->Height(), d.kind == kit::Kind::Frame ? 26 : d.height);
  }
  EXPECT_EQ(pictures, 4);
}

TEST_F(SharePanel, FramelessPanelSizesFromItsEdges) {
  HWND h = panel_->Hwnd();
  RECT r, client;
  GetWindowRect(h, &r);
  GetClientRect(h, &client);
  // Window and client area are both 296 x 198, so WS_THICKFRAME adds no border here.
  EXPECT_EQ(r.right - r.left, 296);
  EXPECT_EQ(r.bottom - r.top, 198);
  EXPECT_EQ(client.right, 296) << "no room kept for a system frame";
  EXPECT_EQ(client.bottom, 198);
  EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & (WS_CAPTION | WS_MINIMIZEBOX | WS_THICKFRAME),
            WS_MINIMIZEBOX | WS_THICKFRAME);
  struct Point {
    int x, y;
    LRESULT code;
  } points[] = {
      {r.right - 1, r.bottom - 1, HTBOTTOMRIGHT}, {r.left, r.top + 90, HTLEFT}, {r.left + 150, r.top, HTTOP},
      {r.right - 2, r.top + 60, HTRIGHT},         {r.left + 150, r.top + 90, HTCLIENT},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(p.code);
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), p.code);
  }
  // A picture on the right edge lets the window answer there, and keeps its middle.
  HWND picture = Control("图片框3");
  // Two pixels inside the right edge, the picture answers HTTRANSPARENT so the hit test passes on
  // to the panel's resize edge. Thirty pixels in, it keeps the click as HTCLIENT.
  EXPECT_EQ(SendMessageA(picture, WM_NCHITTEST, 0, MAKELPARAM(r.right - 2, r.top + 60)), HTTRANSPARENT);
  EXPECT_EQ(SendMessageA(picture, WM_NCHITTEST, 0, MAKELPARAM(r.right - 30, r.top + 60)), HTCLIENT);
}

}  // namespace
