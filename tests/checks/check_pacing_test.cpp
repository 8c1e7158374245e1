// One run of page 2 with the real message-pumping waits: the pacing a user sees.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

#include "app/checks/check_handlers.h"
#include "app/checks/check_services.h"
#include "app/globals.h"
#include "app/message_pump.h"
#include "recording_view.h"

// Times one real run of the page 2 checks. The services are faked, but their delay is the real
// message-pumping wait, so the performance-counter time around OnStartCheckClicked shows the
// pacing a user sees. The waits sum to 4700 ms: hardware 8 x 200, component 100 + 96 x 25, network
// 6 x 100. The bounds allow 100 ms of timer slack below and a slow machine above.
TEST(CheckPacing, FullPassOfPage2TakesAboutFourPointSevenSeconds) {
  std::vector<std::string> log;
  checks_test::FakeWorld world;
  checks_test::RecordingView view(3, &log, "p2");
  checks::CheckServices services = checks_test::FakeServices(&world, &log, nullptr);
  // Without this the fake delay only logs, and the run would take almost no time.
  services.delay = [](int ms) { DelayWithMessagePump(ms); };
  checks::SetCheckServices(services);
  checks::SetCheckPageView(checks::CheckPage::Reinstall, &view);
  // A leftover non-zero BusyState would make the click only refuse, or show a message, without
  // running.
  BusyState = 0;

  LARGE_INTEGER f, t0, t1;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  OnStartCheckClicked();
  QueryPerformanceCounter(&t1);
  const double ms = (t1.QuadPart - t0.QuadPart) * 1000.0 / f.QuadPart;
  std::printf("[ pacing  ] page 2 full pass: %.0f ms (waits sum to 4700 ms)\n", ms);

  // Unbinds before the local view is destroyed, and puts back the default services so later tests
  // run against the real system.
  checks::SetCheckPageView(checks::CheckPage::Reinstall, nullptr);
  checks::SetCheckServices(checks::DefaultCheckServices());
  EXPECT_TRUE(view.nextEnabled);
  EXPECT_GE(ms, 4600.0);
  EXPECT_LT(ms, 12000.0);
}
