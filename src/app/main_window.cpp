#include "app/main_window.h"

#include "app/globals.h"
#include "app/handlers.h"
#include "app/main_window_layout.h"
#include "deploy/deploy_windows.h"
#include "kit/kit.h"
#include "kit/test_hooks.h"

namespace {
std::shared_ptr<kit::Window> g_main;
kit::TrayIcon g_tray;

void BindHandlers(kit::Window& ui) {
  struct Click {
    const char* name;
    void (*fn)();
  };
  static const Click clicks[] = {
      {"图片按钮EX3", OnReinstallTabClicked},     {"图片按钮EX4", OnToolsTabClicked},
      {"图片按钮EX13", OnSiteButtonClicked},      {"图片按钮EX1", OnStartCheckClicked},
      {"图片按钮EX6", OnInstallNextClicked},      {"图片按钮EX7", OnPreInstallBackupClicked},
      {"图片按钮EX8", OnToolsNextClicked},        {"图片按钮EX9", OnDataBackupTileClicked},
      {"图片按钮EX10", OnDataRestoreTileClicked}, {"图片按钮EX11", OnSystemBackupTileClicked},
      {"图片按钮EX12", OnSystemRestoreTileClicked}, {"按钮EX1", OnRefreshCatalogClicked},
      {"标签EX8", OnDataDirLabelClicked},         {"标签EX37", OnShareLinkClicked},
      {"标签EX38", OnFooterSiteLinkClicked},
  };
  for (const Click& c : clicks) ui.OnClick(c.name, c.fn);
  ui.OnCellButton("超级列表框EX1", OnCatalogCellButtonClicked);
  ui.OnFrameButton("窗口EX1", OnFrameControlButton);
  ui.OnFrameEvent0("窗口EX1", OnFrameEvent0);
  ui.OnTimer("时钟1", OnDownloadProgressTimer);
  ui.OnClosing(OnMainWindowClosing);
  ui.OnDestroyed(OnMainWindowDestroyed);
  ui.OnMessage(HeldExitMessage(), [](WPARAM, LPARAM) -> LRESULT {
    OnHeldExitResumed();
    return 0;
  });

  // Test seams: with TOLVRIK_TEST_HOOKS=1 another process sets BusyState by posting the
  // registered message "TolvrikSetBusyState" with the value in wParam...
  if (kit::EnvText("TOLVRIK_TEST_HOOKS") == "1") {
    ui.OnMessage(RegisterWindowMessageA("TolvrikSetBusyState"), [](WPARAM w, LPARAM) -> LRESULT {
      BusyState = static_cast<int>(w);
      kit::TraceLine("BusyState " + std::to_string(BusyState));
      return 1;
    });
    // ...and shows a page with "TolvrikShowPage" (wParam: 1-7), for screenshots of every page.
    ui.OnMessage(RegisterWindowMessageA("TolvrikShowPage"), [](WPARAM w, LPARAM) -> LRESULT {
      MainUi().Tab("选择夹EX1").SetPage(static_cast<int>(w));
      return 1;
    });
  }
  // TOLVRIK_TEST_OPEN=reboot:<section> opens the reboot prompt for that section once the
  // window runs, on page 5 as after a finished download; with reboot-later:<section> it
  // opens when another process posts the registered message "TolvrikTestOpen".
  std::string open = kit::EnvText("TOLVRIK_TEST_OPEN");
  const bool later = open.rfind("reboot-later:", 0) == 0;
  if (open.rfind("reboot:", 0) == 0 || later) {
    UINT msg = RegisterWindowMessageA("TolvrikTestOpen");
    ui.OnMessage(msg, [section = open.substr(open.find(':') + 1)](WPARAM, LPARAM) -> LRESULT {
      *SelectedSection = section;
      MainUi().Tab("选择夹EX1").SetPage(5);
      ShowRebootPrompt();
      return 0;
    });
    if (!later) PostMessageA(ui.Hwnd(), msg, 0, 0);
  }
}
}  // namespace

bool CreateMainWindow() {
  g_main = kit::Window::Create(MainWindowDesc());
  if (!g_main) return false;
  BindHandlers(*g_main);
  OnMainWindowCreated();
  g_main->Show();
  return true;
}

HWND MainWindowHandle() { return g_main ? g_main->Hwnd() : nullptr; }

kit::Window& MainUi() { return *g_main; }

kit::TrayIcon& MainTray() { return g_tray; }
