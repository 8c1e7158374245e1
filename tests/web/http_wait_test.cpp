// How HttpRequest waits: time-outs, messages dispatched meanwhile, nested calls, failures,
// and what becomes of a worker that is given up.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include <functional>

#include "web/http_call.h"
#include "web/http_request.h"
#include "web_server_fixture.h"

namespace {

// A message-only window whose handler for WM_APP and WM_TIMER the test supplies.
class TestWindow {
 public:
  // current_ sends Proc calls to the newest TestWindow, so only one instance may be alive at a
  // time. Registering the class again in a later test fails, but creating the window still uses
  // the class that is already registered.
  TestWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "WebWaitTestWindow";
    RegisterClassA(&wc);
    // HWND_MESSAGE makes the window message-only: it receives posted and timer messages but is
    // never shown.
    hwnd_ = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    current_ = this;
    MSG m;
    // Messages still queued on this thread from earlier tests are drained so they cannot reach the
    // new handler.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
  ~TestWindow() {
    DestroyWindow(hwnd_);
    // Once current_ is cleared, any later message goes to DefWindowProcA.
    current_ = nullptr;
  }
  HWND hwnd() const { return hwnd_; }
  std::function<void(UINT, WPARAM)> onMessage;

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if ((m == WM_APP || m == WM_TIMER) && current_ && current_->onMessage) {
      current_->onMessage(m, w);
      return 0;
    }
    return DefWindowProcA(h, m, w, l);
  }
  static TestWindow* current_;
  HWND hwnd_ = nullptr;
};
TestWindow* TestWindow::current_ = nullptr;

// The time-out text, as the program shows it.
const std::string kTimeoutText =
    "超时返回，指定网站不能访问，或者你的网络出现问题，你可以把参数中的＂超时返回＂的值设置长一些。";

// Unsigned subtraction keeps the elapsed time correct across a wrap of the tick count.
DWORD Since(DWORD t0) { return GetTickCount() - t0; }

// Polls RunningHttpWorkers every 10 ms and gives up with false once more than ms milliseconds have
// passed.
bool WorkersEndWithin(DWORD ms) {
  DWORD t0 = GetTickCount();
  while (RunningHttpWorkers() != 0) {
    if (Since(t0) > ms) return false;
    Sleep(10);
  }
  return true;
}

// Posts WM_APP to a window after a pause, from another thread.
struct DelayedPost {
  HWND hwnd;
  DWORD pauseMs;
  // The DelayedPost must outlive this thread; the test guarantees this by waiting on the thread
  // handle before returning.
  static DWORD WINAPI Run(LPVOID p) {
    auto* self = static_cast<DelayedPost*>(p);
    Sleep(self->pauseMs);
    PostMessageA(self->hwnd, WM_APP, 0, 0);
    return 0;
  }
};

class HttpWaitTest : public WebServerTest {
 protected:
  void SetUp() override {
    WebServerTest::SetUp();
    // A worker given up by an earlier test could still reach the server and distort the request
    // list, so the test waits for such workers to end first.
    ASSERT_TRUE(WorkersEndWithin(10000)) << "a worker of an earlier test is still running";
  }
};

TEST_F(HttpWaitTest, TimeoutZeroReturnsTheTimeoutTextAtOnce) {
  server_->SetRoute("/fast", Body("fast"));
  std::string url = Url("/fast");
  std::string headers = "kept", cookies = "kept";
  DWORD t0 = GetTickCount();
  // With a time-out of 0, the time-out text comes back at once and the output strings are left
  // untouched.
  EXPECT_EQ(HttpRequest(url, 0, "", "", "", "", 0, &headers, 0, &cookies), kTimeoutText);
  EXPECT_LT(Since(t0), 300u);
  EXPECT_EQ(headers, "kept");
  EXPECT_EQ(cookies, "kept");
  EXPECT_TRUE(WorkersEndWithin(5000));
}

TEST_F(HttpWaitTest, SlowServerTimesOutWhileMessagesFlow) {
  const DWORD serverDelay = 3000;
  e2e::Route slow = Body("late");
  slow.delayMs = serverDelay;
  slow.headers = {{"Set-Cookie", "tvlate=1; path=/"}};
  server_->SetRoute("/slow", slow);
  server_->SetRoute("/fast", Body("fast"));
  TestWindow window;
  int ticks = 0;
  window.onMessage = [&](UINT m, WPARAM) { ticks += (m == WM_TIMER); };
  // A 50 ms timer fires about twenty times in a one-second wait, so at least ten ticks show the
  // wait dispatches messages.
  SetTimer(window.hwnd(), 1, 50, nullptr);

  std::string url = Url("/slow");
  std::string headers = "kept", cookies = "kept";
  DWORD t0 = GetTickCount();
  // With a cookie text of its own the library keeps no cookie itself: only the worker could.
  EXPECT_EQ(HttpRequest(url, 0, "", "", "", "tvown=1;", 1, &headers, 0, &cookies), kTimeoutText);
  DWORD elapsed = Since(t0);
  KillTimer(window.hwnd(), 1);
  EXPECT_GE(elapsed, 1000u);
  // The bounds show that the time-out argument counts seconds here: 1 gives between 1000 and 1500
  // ms against a 3000 ms server.
  EXPECT_LT(elapsed, 1500u);
  EXPECT_GE(ticks, 10) << "the caller's timer messages are dispatched during the wait";
  EXPECT_EQ(headers, "kept");
  EXPECT_EQ(cookies, "kept");

  // A later call gets its own answer while the given-up worker may still run.
  std::string fast = Url("/fast");
  cookies = "kept";
  EXPECT_EQ(HttpRequest(fast, 0, "", "", "", "", 10, nullptr, 0, &cookies), "fast");
  // A successful call whose response has no Set-Cookie header writes an empty cookie text.
  EXPECT_EQ(cookies, "");

  // The given-up worker keeps its own handles and ends once the server has answered.
  EXPECT_TRUE(WorkersEndWithin(serverDelay + 3000));
  // This pause lets the slow server answer first, so any cookie the given-up worker could store
  // would be in place before the check.
  Sleep(serverDelay);  // past the slow server's answer
  EXPECT_EQ(HttpRequest(fast), "fast");
  auto reqs = Requests();
  ASSERT_FALSE(reqs.empty());
  // The last request must not carry the cookie sent to the given-up worker.
  EXPECT_EQ(reqs.back().find("tvlate"), std::string::npos) << "the given-up worker stored a cookie\n" << reqs.back();
}

TEST_F(HttpWaitTest, GivenUpWorkerNeverReachesTheNextCall) {
  // The first server answers while the second call, started at once, still waits for its own.
  e2e::Route late = Body("late answer");
  late.delayMs = 1500;
  late.headers = {{"Set-Cookie", "tvfirst=1; path=/"}};
  server_->SetRoute("/vip.txt", late);
  e2e::Route second = Body("second answer");
  // The second call starts at about 1000 ms and is answered at about 2000 ms. The first answer
  // therefore arrives at about 1500 ms, while the second call is still waiting.
  second.delayMs = 1000;
  second.headers = {{"Set-Cookie", "tvsecond=2; path=/"}};
  server_->SetRoute("/config.txt", second);

  std::string first = Url("/vip.txt");
  EXPECT_EQ(HttpRequest(first, 0, "", "", "", "", 1), kTimeoutText);
  std::string url = Url("/config.txt");
  std::string headers, cookies;
  EXPECT_EQ(HttpRequest(url, 0, "", "", "", "", 10, &headers, 0, &cookies), "second answer");
  EXPECT_EQ(cookies, "tvsecond=2;");
  EXPECT_NE(headers.find("Content-Length: 13\r\n"), std::string::npos) << headers;
  // The headers of the second call must not contain the first answer's Set-Cookie.
  EXPECT_EQ(headers.find("tvfirst"), std::string::npos) << headers;
  EXPECT_TRUE(WorkersEndWithin(3000));
  auto reqs = Requests();
  // Exactly two requests show that neither call was retried.
  ASSERT_EQ(reqs.size(), 2u) << "one request each";
  EXPECT_EQ(reqs[1].rfind("GET /config.txt ", 0), 0u) << reqs[1];
}

TEST_F(HttpWaitTest, EveryPassWaitsTheFullTimeout) {
  e2e::Route slow = Body("late");
  slow.delayMs = 2600;
  server_->SetRoute("/slow", slow);
  TestWindow window;
  int posts = 0;
  window.onMessage = [&](UINT m, WPARAM) { posts += (m == WM_APP); };
  // Input just before the time-out starts a new pass of a whole time-out.
  DelayedPost post{window.hwnd(), 800};
  HANDLE poster = CreateThread(nullptr, 0, DelayedPost::Run, &post, 0, nullptr);
  std::string url = Url("/slow");
  DWORD t0 = GetTickCount();
  EXPECT_EQ(HttpRequest(url, 0, "", "", "", "", 1), kTimeoutText);
  DWORD elapsed = Since(t0);
  // Waiting for the poster thread keeps post alive for as long as that thread uses it.
  WaitForSingleObject(poster, INFINITE);
  CloseHandle(poster);
  EXPECT_EQ(posts, 1);
  EXPECT_GE(elapsed, 1750u);
  EXPECT_LT(elapsed, 2400u);
}

TEST_F(HttpWaitTest, TimeoutWinsOverAWorkerThatHasJustEnded) {
  e2e::Route quick = Body("quick");
  quick.delayMs = 200;
  server_->SetRoute("/quick", quick);
  TestWindow window;
  // A handler that keeps the caller busy past the time-out while the worker finishes.
  window.onMessage = [&](UINT m, WPARAM) {
    // Sleeping 1500 ms inside the handler keeps the caller busy past the one-second time-out,
    // while the 200 ms answer arrives meanwhile.
    if (m == WM_APP) Sleep(1500);
  };
  // The message is posted before the call, so it is dispatched from inside the wait.
  PostMessageA(window.hwnd(), WM_APP, 0, 0);
  std::string url = Url("/quick");
  std::string headers = "kept";
  EXPECT_EQ(HttpRequest(url, 0, "", "", "", "", 1, &headers), kTimeoutText);
  EXPECT_EQ(headers, "kept");
  // The server saw the request even though the caller got the time-out text.
  EXPECT_EQ(Requests().size(), 1u) << "the worker did its exchange";
}

TEST_F(HttpWaitTest, NestedCallsRunInsideTheWait) {
  e2e::Route slow = Body("outer");
  slow.delayMs = 800;
  server_->SetRoute("/outer", slow);
  server_->SetRoute("/inner", Body("inner"));
  TestWindow window;
  std::vector<std::string> order;
  window.onMessage = [&](UINT m, WPARAM) {
    if (m != WM_APP) return;
    std::string url = Url("/inner");
    std::string cookies;
    // Each inner call runs to completion inside the outer call's wait, so both inner results are
    // recorded before the outer one.
    order.push_back(HttpRequest(url, 0, "", "", "", "", 10, nullptr, 0, &cookies));
  };
  PostMessageA(window.hwnd(), WM_APP, 0, 0);
  PostMessageA(window.hwnd(), WM_APP, 0, 0);
  std::string url = Url("/outer");
  order.push_back(HttpRequest(url, 0, "", "", "", "", 10));
  EXPECT_EQ(order, (std::vector<std::string>{"inner", "inner", "outer"}));
}

struct ThreadJob {
  std::string url, body;
  static DWORD WINAPI Run(LPVOID p) {
    auto* job = static_cast<ThreadJob*>(p);
    // The call is made on a thread that owns no window.
    job->body = HttpRequest(job->url, 0, "", "", "", "", 10);
    return 0;
  }
};

TEST_F(HttpWaitTest, WorksFromAWorkerThread) {
  server_->SetRoute("/fast", Body("fast"));
  ThreadJob job{Url("/fast"), ""};
  HANDLE t = CreateThread(nullptr, 0, ThreadJob::Run, &job, 0, nullptr);
  // A 15-second limit makes a hang fail the test instead of blocking it.
  ASSERT_EQ(WaitForSingleObject(t, 15000), WAIT_OBJECT_0);
  CloseHandle(t);
  EXPECT_EQ(job.body, "fast");
}

TEST_F(HttpWaitTest, FailedExchangesGiveAnEmptyBody) {
  // A port that is bound but not listened on refuses connections.
  WSADATA wsa;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsa), 0);
  SOCKET bound = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(bound, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  int len = sizeof addr;
  // Binding to port 0 lets the system pick a free port; getsockname reads that port back.
  getsockname(bound, reinterpret_cast<sockaddr*>(&addr), &len);
  std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";

  std::string body(10000, 'b');
  e2e::Route dropped = Body(body);
  // The connection is cut after 100 of the 10000 body bytes.
  dropped.dropAfter = 100;
  server_->SetRoute("/dropped", dropped);
  e2e::Route shortRaw;
  // The response declares 50 body bytes but sends only five.
  shortRaw.raw = "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort";
  server_->SetRoute("/short", shortRaw);
  e2e::Route toClose = Body(body);
  toClose.noLength = true;
  server_->SetRoute("/unsized", toClose);

  struct Case {
    std::string url, body;
  } cases[] = {
      {refused, ""},
      {Url("/dropped"), ""},
      {Url("/short"), ""},
      {Url("/unsized"), body},  // no length given: the body ends with the connection
  };
  for (Case& c : cases) {
    std::string headers = "kept", cookies = "kept";
    EXPECT_EQ(HttpRequest(c.url, 0, "", "", "", "", 10, &headers, 0, &cookies), c.body) << c.url;
    // Every case, including the failures, leaves the cookie text empty.
    EXPECT_EQ(cookies, "") << c.url;
    if (c.url == refused) {
      // Only a refused connection gets no response at all, so only that case can expect empty
      // headers.
      EXPECT_EQ(headers, "") << "no response, no headers";
    }
  }
  closesocket(bound);
  WSACleanup();
}

}  // namespace
