/*
 * Wraps the system edit control. CreateHandle stores the control in the window's user data and
 * replaces the window procedure with SubclassProc. Text the user changes flows from the window
 * into text_ under mu_. Sync runs on a kUiMessage with wParam 0 and pushes text_ back into the
 * window only when it differs from shownText_.
 */
#include "kit/edit_box.h"

#include "kit/control_name.h"
#include "kit/draw.h"
#include "kit/ui_channel.h"

namespace kit {
namespace {
constexpr char kOriginalProc[] = "TolvrikEditProc";
}

HWND EditBox::CreateHandle(HWND parent) {
  RECT b = Bounds();
  HWND h = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | WS_CLIPSIBLINGS,
                           b.left, b.top, b.right - b.left, b.bottom - b.top, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  if (!h) return nullptr;
  TextLook look = Look();
  SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont(look.size, look.bold)), FALSE);
  // It is stored as Control* so SubclassProc can cast it back along the same path.
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Control*>(this)));
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditBox::SubclassProc)));
  return h;
}

LRESULT CALLBACK EditBox::SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = static_cast<EditBox*>(reinterpret_cast<Control*>(GetWindowLongPtrA(h, GWLP_USERDATA)));
  if (!self) return DefWindowProcA(h, msg, wp, lp);
  WNDPROC orig = self->original_;
  if (msg == kUiMessage && wp == 0) {
    self->Sync();
    return 0;
  }
  if (msg == WM_KEYDOWN && wp == VK_ESCAPE) {
    SendMessageA(GetAncestor(h, GA_ROOT), msg, wp, lp);
    return 0;
  }
  if (msg == WM_NCDESTROY) {
    ClearControlName(h);
    // The original procedure is put back before the final call, and hwnd_ is cleared so later
    // Syncs skip the window.
    SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(orig));
    SetWindowLongPtrA(h, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return CallWindowProcA(orig, h, msg, wp, lp);
  }
  // The edit control handles the message first, so the text read below already holds the change;
  // WM_KEYDOWN covers keys such as Delete that send no WM_CHAR.
  LRESULT r = CallWindowProcA(orig, h, msg, wp, lp);
  switch (msg) {
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_REPLACESEL:
    case WM_SETTEXT: {
      // What the user typed becomes the model.
      int n = GetWindowTextLengthA(h);
      std::string t(n + 1, '\0');
      GetWindowTextA(h, t.data(), n + 1);
      t.resize(n);
      std::lock_guard<std::mutex> lock(self->mu_);
      // Setting shownText_ as well makes the next Sync find no difference, so it leaves the window
      // alone.
      self->text_ = t;
      self->shownText_ = t;
      break;
    }
  }
  return r;
}

void EditBox::Sync() {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(mu_);
    text = text_;
  }
  if (Hwnd() && text != shownText_) {
    shownText_ = text;
    // Calling the original procedure directly keeps SubclassProc's WM_SETTEXT branch from copying
    // the text back.
    CallWindowProcA(original_, Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // The base would set the text through DefWindowProc; the edit control keeps its own.
  shownText_ = text;
  Control::Sync();
}

HBRUSH EditBox::CtlColor(HDC dc) {
  SetTextColor(dc, Color());
  SetBkColor(dc, Enabled() ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
  // System colour brushes belong to the system, so the parent can return this one without deleting
  // it.
  return GetSysColorBrush(Enabled() ? COLOR_WINDOW : COLOR_BTNFACE);
}

}  // namespace kit
