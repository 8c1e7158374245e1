// The share panel: a small modal window whose pictures open the share pages of outside
// services. Opened from the main window's footer link "一键分享" (OnShareLinkClicked).
#pragma once
#include <memory>

#include "kit/window.h"

const kit::WindowDesc& SharePanelDesc();
// Builds the panel, hidden and centred, with its handlers bound; null when it cannot be made.
std::shared_ptr<kit::Window> CreateSharePanel();

// The panel's events.
void OnShareWindowCreated();
void OnShareMicroblogClicked();    // 图片框1
void OnShareImMicroblogClicked();  // 图片框3
void OnShareImClicked();           // 图片框4
void OnShareForumClicked();        // 图片框2
