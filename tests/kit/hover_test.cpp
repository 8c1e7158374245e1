// The hot look of the kit's buttons: it shows while the pointer is over a button and ends
// when the pointer leaves, when the button is hidden or its page is put away, and after a
// click. A click that arrives as messages only (from a driver or an assistive tool, the
// pointer elsewhere) leaves no hot look behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "kit/framework.h"
#include "kit/kit.h"
#include "support/app_driver.h"
#include "support/test_time.h"

namespace {
using kit::Kind;

const kit::ControlDesc kControls[] = {
    {"选择夹1", Kind::Tab, 0, 0, 0, 500, 300},
    {"按钮1", Kind::Button, 1, 20, 20, 120, 40, ""},
    {"图片按钮1", Kind::ImageButton, 1, 180, 20, 120, 40, ""},
    {"超级列表框1", Kind::CatalogList, 1, 0, 100, 500, 150},
    {"标签1", Kind::Label, 2, 20, 20, 120, 20, "第二页"},
};
const kit::WindowDesc kDesc = {"悬停", 500, 300, kit::WindowStyle::Skinned, false, false, "选择夹1", 2, nullptr,
                               kControls};

bool PumpUntil(const std::function<bool()>& done, int ms) {
  DWORD start = GetTickCount();
  for (;;) {
    kit::DispatchPendingMessages();
    if (done()) return true;
    if (GetTickCount() - start > static_cast<DWORD>(ms)) return false;
    Sleep(10);
  }
}
bool WaitFor(const std::function<bool()>& done, int ms) { return PumpUntil(done, testing_paths::TestTimeoutMs(ms)); }
void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

HWND Named(HWND top, const std::string& name) { return e2e::FindControl(top, name); }

// A point of the face beside its caption, as shown on the screen.
COLORREF Shown(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  HDC dc = GetDC(h);
  COLORREF c = GetPixel(dc, 6, r.bottom / 2);
  ReleaseDC(h, dc);
  return c;
}

// The same point as the control would paint it now, whether it shows or not.
COLORREF Printed(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, r.right, r.bottom);
  HGDIOBJ old = SelectObject(dc, bmp);
  SendMessageA(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  COLORREF c = GetPixel(dc, 6, r.bottom / 2);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return c;
}

void PointerAt(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
void PointerAway() { SetCursorPos(0, 0); }

class Hover : public testing::Test {
 protected:
  void SetUp() override {
    PointerAway();  // the window opens centred, away from the corner
    w_ = kit::Window::Create(kDesc);
    ASSERT_TRUE(w_);
    kit::CatalogList& list = w_->CatalogList("超级列表框1");
    kit::ListColumn button;
    button.kind = kit::CellKind::Button;
    button.width = 120;
    list.AddColumn(button);
    list.SetCellText(list.AddRow(), 1, "安装此系统");
    w_->Show();
    PumpFor(200);
  }
  void TearDown() override {
    PointerAway();
    w_->Destroy();
    PumpFor(100);
  }
  std::shared_ptr<kit::Window> w_;
};

TEST_F(Hover, MessageOnlyClickLeavesNoHotLookAndARealHoverStillEnds) {
  for (const char* name : {"按钮1", "图片按钮1", "超级列表框1.1.1"}) {
    SCOPED_TRACE(name);
    HWND h = Named(w_->Hwnd(), name);
    ASSERT_TRUE(h);
    const COLORREF normal = Shown(h);
    // What the end-to-end driver sends: a move, a press and a release, the pointer elsewhere.
    const LPARAM inside = MAKELPARAM(20, 10);
    PostMessageA(h, WM_MOUSEMOVE, 0, inside);
    PostMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    PostMessageA(h, WM_LBUTTONUP, 0, inside);
    PumpFor(600);
    EXPECT_EQ(Shown(h), normal) << "hot after a click that came as messages";

    PointerAt(h);
    EXPECT_TRUE(WaitFor([&] { return Shown(h) != normal; }, 3000)) << "not hot under the pointer";
    PointerAway();
    EXPECT_TRUE(WaitFor([&] { return Shown(h) == normal; }, 3000)) << "still hot after the pointer left";
  }
}

TEST_F(Hover, HotLookEndsWhenTheButtonIsHiddenOrItsPageIsPutAway) {
  kit::Tab& tab = w_->Tab("选择夹1");
  struct Case {
    const char* what;
    std::function<void(kit::Control&)> put_away, bring_back;
  } cases[] = {
      {"page changed", [&](kit::Control&) { tab.SetPage(2); }, [&](kit::Control&) { tab.SetPage(1); }},
      {"hidden", [](kit::Control& c) { c.SetVisible(false); }, [](kit::Control& c) { c.SetVisible(true); }},
  };
  for (const char* name : {"按钮1", "图片按钮1"}) {
    kit::Control& button = *w_->Find(name);
    HWND h = button.Hwnd();
    const COLORREF normal = Printed(h);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + ", " + c.what);
      PointerAt(h);
      ASSERT_TRUE(WaitFor([&] { return Printed(h) != normal; }, 3000)) << "not hot under the pointer";
      c.put_away(button);
      EXPECT_EQ(Printed(h), normal) << "still hot once put away";
      PointerAway();
      c.bring_back(button);
      PumpFor(100);
    }
  }
}

}  // namespace
