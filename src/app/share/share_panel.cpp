#include "app/share/share_panel.h"

#include "app/globals.h"
#include "app/handlers.h"
#include "app/share/share_links.h"
#include "kit/shell.h"

namespace {
using kit::Kind;

// The frame's artwork is the whole panel; the pictures lie above it.
const kit::ControlDesc kControls[] = {
    // name, kind, page, left, top, width, height, text, skin, colour, font size, flags
    {"窗口EX1", Kind::Frame, 0, 0, 0, 296, 198, "", "share_frame"},
    {"图片框EX1", Kind::Picture, 0, 5, 26, 160, 167, "", "share_qr"},
    {"图片框1", Kind::Picture, 0, 160, 26, 66, 79, "", "share_microblog", kit::kDefaultColor, 0, kit::kLink},
    {"图片框3", Kind::Picture, 0, 226, 26, 66, 79, "", "share_im_microblog", kit::kDefaultColor, 0, kit::kLink},
    {"图片框4", Kind::Picture, 0, 160, 115, 66, 79, "", "share_im", kit::kDefaultColor, 0, kit::kLink},
    {"图片框2", Kind::Picture, 0, 226, 115, 66, 79, "", "share_forum", kit::kDefaultColor, 0, kit::kLink},
};

// No caption text; a resizable frame with minimise and close; Esc closes it as close does.
const kit::WindowDesc kPanelDesc = {
    "", 296, 198, kit::WindowStyle::Skinned, /*escCloses=*/true, /*inTaskbar=*/true, nullptr, 0, nullptr, kControls,
    /*deferHiddenPages=*/false, /*resizable=*/true,
};

void OpenShare(ShareService service) { kit::OpenUrl(ShareAddress(service, *SiteAddress)); }
}  // namespace

const kit::WindowDesc& SharePanelDesc() { return kPanelDesc; }

std::shared_ptr<kit::Window> CreateSharePanel() {
  std::shared_ptr<kit::Window> panel = kit::Window::Create(SharePanelDesc());
  if (!panel) return nullptr;
  // A picture opens its page when the left button is released over it (the kit's click).
  struct Click {
    const char* name;
    void (*fn)();
  };
  static const Click clicks[] = {
      {"图片框1", OnShareMicroblogClicked},
      {"图片框3", OnShareImMicroblogClicked},
      {"图片框4", OnShareImClicked},
      {"图片框2", OnShareForumClicked},
  };
  for (const Click& c : clicks) panel->OnClick(c.name, c.fn);
  OnShareWindowCreated();
  return panel;
}

void OnShareWindowCreated() {}

void OnShareMicroblogClicked() { OpenShare(ShareService::Microblog); }
void OnShareImMicroblogClicked() { OpenShare(ShareService::ImMicroblog); }
void OnShareImClicked() { OpenShare(ShareService::Im); }
void OnShareForumClicked() { OpenShare(ShareService::Forum); }

// The panel has no owner; the kit's modal loop disables the program's other windows meanwhile.
void OnShareLinkClicked() {
  if (std::shared_ptr<kit::Window> panel = CreateSharePanel()) panel->RunModal();
}
