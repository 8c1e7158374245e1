#include "kit/frame.h"

#include <algorithm>

#include "kit/artwork.h"
#include "kit/control_name.h"
#include "kit/draw.h"
#include "kit/window.h"

namespace kit {

// One of the frame's control buttons: 1 minimise, 2 close.
class FrameButton : public Control {
 public:
  FrameButton(Frame& frame, const ControlDesc& d, int number) : Control(frame.Owner(), d), frame_(frame), number_(number) {}
  int Number() const { return number_; }

 protected:
  bool Opaque() const override { return true; }
  bool WantsHandCursor() const override { return true; }
  void OnClicked() override { frame_.ButtonClicked(number_); }
  void Paint(HDC dc, const RECT& rc) override {
    RECT b = Bounds();
    int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, -b.left, -b.top, nullptr);
    RECT fr;
    GetClientRect(frame_.Hwnd(), &fr);
    frame_.PaintFrame(dc, fr);
    RestoreDC(dc, saved);
    if (Pressed() || Hot()) FillRound(dc, rc, 3, number_ == 2 ? 0x3C3CE0 : 0xF2C27A);
    HPEN pen = CreatePen(PS_SOLID, 2, 0xFFFFFF);
    HGDIOBJ old = SelectObject(dc, pen);
    int cx = rc.right / 2, cy = rc.bottom / 2;
    if (number_ == 1) {
      MoveToEx(dc, cx - 6, cy + 4, nullptr);
      LineTo(dc, cx + 7, cy + 4);
    } else {
      MoveToEx(dc, cx - 5, cy - 5, nullptr);
      LineTo(dc, cx + 6, cy + 6);
      MoveToEx(dc, cx + 5, cy - 5, nullptr);
      LineTo(dc, cx - 6, cy + 6);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
  }

 private:
  Frame& frame_;
  int number_;
};

Frame::Frame(Window& owner, const ControlDesc& desc) : Control(owner, desc) {}
Frame::~Frame() = default;

int Frame::BandHeight() const {
  auto art = Skin().empty() ? nullptr : Artwork(Skin());
  if (art && !art->frames.empty()) return art->Height();
  int band = Text().empty() ? 0 : Look().size + 12;
  return !Plain() && band < 32 ? 32 : band;
}

RECT Frame::ButtonPlace(int number, int width) const {
  // At the right end of the title band and inside it, however low the band is.
  int band = BandHeight();
  int height = std::min(26, std::max(band - 4, 0));
  int top = std::min(6, (band - height) / 2);
  int left = width - (number == 1 ? 78 : 42);
  return RECT{left, top, left + 34, top + height};
}

HWND Frame::CreateHandle(HWND parent) {
  HWND h = Control::CreateHandle(parent);
  if (!h) return nullptr;
  if (Plain()) return h;  // a window with a system frame has its own control buttons
  int w = Bounds().right - Bounds().left;
  struct Button {
    const char* suffix;
    int number;
  } buttons[] = {{".最小化", 1}, {".关闭", 2}};
  for (const Button& s : buttons) {
    std::string name = Name() + s.suffix;
    RECT r = ButtonPlace(s.number, w);
    ControlDesc d{name.c_str(), Kind::Button, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, ""};
    auto b = std::make_unique<FrameButton>(*this, d, s.number);
    HWND bh = b->CreateHandle(h);
    if (bh) {
      SetControlName(bh, name);
      SetWindowPos(bh, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    buttons_.push_back(std::move(b));
  }
  return h;
}

void Frame::PaintFrame(HDC dc, const RECT& rc) {
  auto art = Skin().empty() ? nullptr : Artwork(Skin());
  std::string text = Text();
  TextLook look = Look();
  if (art && !art->frames.empty()) {
    // The artwork is the title band; below it the frame is white, with the window's border.
    // A frame wider than the artwork (a window made larger) continues the band with the
    // artwork's last column.
    FillSolid(dc, rc, kPageColor);
    const Image& band = *art->frames[0];
    band.Draw(dc, 0, 0, band.Width(), band.Height());
    if (rc.right > band.Width())
      band.Draw(dc, band.Width(), 0, rc.right - band.Width(), band.Height(), band.Width() - 1, 0, 1, band.Height());
    // Left, top and right only: the frame's bottom edge lies inside the window.
    RECT edge = {rc.left, rc.top, rc.right, rc.bottom + 1};
    if (!Plain()) DrawBorder(dc, edge);
    // The caption beside the mark that the artwork leaves room for.
    RECT tr = {74, 16, rc.right - 120, 58};
    DrawTextIn(dc, text, tr, Color(), UiFont(look.size, look.bold), DT_SINGLELINE | DT_VCENTER);
    return;
  }
  // Without artwork: a blue band as high as the caption needs, over a white body.
  FillSolid(dc, rc, kPageColor);
  int band = text.empty() ? 0 : look.size + 12;
  if (!Plain() && band < 32) band = 32;
  RECT br = {0, 0, rc.right, band};
  if (band) FillGradient(dc, br, 0xEAAD48, 0xD0902C);
  RECT tr = {10, 0, rc.right - 90, band};
  DrawTextIn(dc, text, tr, Color(), UiFont(look.size, look.bold), DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void Frame::ButtonClicked(int number) {
  HWND top = GetAncestor(Hwnd(), GA_ROOT);
  if (number == 1) {
    ShowWindow(top, SW_MINIMIZE);
    Owner().RaiseFrameButton(*this, 1);
  } else {
    Owner().RaiseFrameButton(*this, number);
    SendMessageA(top, WM_CLOSE, 0, 0);
  }
}

bool Frame::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  result = 0;
  if (msg == WM_SIZE) {
    // The buttons stay at the band's right end.
    for (auto& b : buttons_)
      if (b->Hwnd()) b->Place(ButtonPlace(static_cast<FrameButton&>(*b).Number(), LOWORD(lp)));
    return false;
  }
  if (msg == WM_LBUTTONDOWN && !Plain() && HIWORD(lp) < kTitleHeight) {
    // Dragging the title area moves the window.
    ReleaseCapture();
    SendMessageA(GetAncestor(Hwnd(), GA_ROOT), WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return true;
  }
  if (msg == WM_LBUTTONDBLCLK) {
    Owner().RaiseFrameEvent0(*this, 0);
    return true;
  }
  return false;
}

}  // namespace kit
