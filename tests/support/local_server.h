// A loopback HTTP server for one test (tests/support/http_server.py, run by Linux's python3).
// Routes live in a JSON file that the server re-reads on every request; every raw request
// is logged. The server ends with Stop(), with this object, or when this process is gone.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

struct Route {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int delayMs = 0;
  long long dropAfter = -1;  // close the connection after this many body bytes
  bool noLength = false;     // no Content-Length; the body ends with the connection
  long long resetAfter = -1; // reset the connection (TCP RST) after this many body bytes
  bool noCloseNotify = false;  // HTTPS: end an unframed body without TLS's close notice
  std::string raw;           // when set: these bytes are sent as the whole answer, then close
};

class LocalServer {
 public:
  // `scratch` is a Windows folder of the test's own (see testing_paths::ScratchDir).
  explicit LocalServer(std::string scratch);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Extra arguments of http_server.py: "--files", "--throttle", "--drop-after", "--no-ranges",
  // "--tls-cert" and "--tls-key" (HTTPS).
  // Folder arguments are given as Windows paths and converted.
  bool Start(const std::vector<std::string>& extraArgs = {});
  void Stop();
  int Port() const { return port_; }
  // "http://127.0.0.1:PORT" + path
  std::string Url(const std::string& path) const;

  void SetRoute(const std::string& path, const Route& route);
  void ClearRoutes();
  // The raw requests received so far, oldest first.
  std::vector<std::string> Requests() const;
  void ClearRequests();

 private:
  void WriteRoutes();
  std::string scratch_;
  int port_ = 0;
  std::vector<std::pair<std::string, Route>> routes_;
  HANDLE process_ = nullptr;
};

// "Z:\a\b" -> "/a/b"; other paths are returned unchanged.
std::string WinToUnix(const std::string& winPath);
// Runs a Linux command line (through Wine's Unix program support) and returns its exit code,
// or -1 when it did not end within its time.
int RunUnix(const std::string& commandLine);
std::string Base64(const std::string& bytes);

}  // namespace e2e
