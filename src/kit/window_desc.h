// Window descriptions as data: one table of controls per window.
#pragma once
#include <windows.h>

#include <span>

namespace kit {

enum class Kind {
  Frame,        // skinned title area with minimise and close buttons (窗口EX1)
  ImageButton,  // skinned button: normal, hot, pressed, selected, disabled
  Label,        // text with colour; transparent over what lies below
  Picture,      // PNG, JPEG, animated GIF or bitmap
  CheckBox,
  ProgressBar,  // 0-100
  Tab,          // pages switched only by code
  CatalogList,  // rows of picture, two-line text and button cells
  Button,       // push button (skinned in skinned windows, system look in plain ones)
  Edit,         // single-line edit box
  Timer,        // invisible; period in ms, 0 stopped
  Balloon,      // balloon tip shown at a screen point
  FileDialog,   // invisible; the file-open dialog and the name last chosen
};

// Flags of a control description.
enum : unsigned {
  kBold = 1u << 0,
  kCenter = 1u << 1,    // horizontal centring of the text
  kRight = 1u << 2,
  kVCenter = 1u << 3,   // vertical centring (single line)
  kLink = 1u << 4,      // hand cursor, underline while hovered; clickable
  kHidden = 1u << 5,
  kDisabled = 1u << 6,
  kOpaque = 1u << 7,    // a label that fills its own background
  kMultiLine = 1u << 8, // text wraps and honours line ends
  kWrap = 1u << 9,      // a label's text wraps between characters (Chinese text has no spaces) and
                        // its lines sit centred in the box; one line shows as a single-line label
};

// A font as the kit draws it.
struct TextLook {
  int size = 14;  // pixel height
  bool bold = false;
};

inline constexpr COLORREF kDefaultColor = 0xFF000000;  // the kind's own default

struct ControlDesc {
  const char* name;   // description name, e.g. "标签EX17"
  Kind kind;
  int page;           // 0: on the window itself; n: page n of the window's tab
  int left, top, width, height;  // in the window's client area, or in the page area
  const char* text = "";         // initial text (caption, label text, file filter for FileDialog)
  const char* skin = nullptr;    // artwork name (picture, image-button strip, frame)
  COLORREF color = kDefaultColor;  // text colour
  int fontSize = 0;              // pixel height of the font, 0 for the kind's default
  unsigned flags = 0;
};

enum class WindowStyle {
  Skinned,   // no system frame; the kit draws everything (main window, share panel)
  Plain,     // fixed system frame with the system menu and close button only
  PlainMin,  // resizable system frame with minimise and close buttons
};

struct WindowDesc {
  const char* caption;
  int width, height;             // outer size (for a skinned window also its client area)
  WindowStyle style;
  bool escCloses;                // the Esc key closes the window as its close button does
  bool inTaskbar;
  const char* tab;               // name of the control whose pages hold page > 0 controls, or null
  int pageCount;
  const char* background;        // artwork drawn over the client area (skinned), or null
  std::span<const ControlDesc> controls;
  // The controls of pages not shown at first are made right after the first paint (or when
  // their page is shown, if sooner), so that a large window appears sooner.
  bool deferHiddenPages = false;
  bool resizable = false;        // skinned: its edges size the window, as a system frame's would
};

}  // namespace kit
