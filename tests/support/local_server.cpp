#include "support/local_server.h"

#include <cstdio>

#include "support/test_paths.h"
#include "support/test_time.h"

namespace e2e {

// Only Z: drive paths are mapped: "Z:" is dropped and backslashes become slashes, so "Z:\tmp\a"
// gives "/tmp/a" and a bare "Z:" gives "/". Any other path is returned unchanged.
std::string WinToUnix(const std::string& p) {
  if (p.size() < 2 || (p[0] != 'Z' && p[0] != 'z') || p[1] != ':') return p;
  std::string out;
  for (size_t i = 2; i < p.size(); ++i) out += (p[i] == '\\') ? '/' : p[i];
  return out.empty() ? "/" : out;
}

std::string Base64(const std::string& in) {
  static const char* tbl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // The loop stops with zero, one or two bytes left over; those tails are padded below to a full
  // group of four characters with "==" or "=".
  for (; i + 2 < in.size(); i += 3) {
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
    out += tbl[v >> 18]; out += tbl[(v >> 12) & 63]; out += tbl[(v >> 6) & 63]; out += tbl[v & 63];
  }
  if (i + 1 == in.size()) {
    unsigned v = (unsigned char)in[i] << 16;
    out += tbl[v >> 18]; out += tbl[(v >> 12) & 63]; out += "==";
  } else if (i + 2 == in.size()) {
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
    out += tbl[v >> 18]; out += tbl[(v >> 12) & 63]; out += tbl[(v >> 6) & 63]; out += '=';
  }
  return out;
}

// Any character outside the alphabet is skipped, so '=' padding and line breaks are ignored. Each
// digit adds six bits, and a byte is emitted once eight are pending, so four digits give three
// bytes. Old high bits in v shift out harmlessly because only the low bits are read.
static std::string Unbase64(const std::string& in) {
  std::string out;
  unsigned v = 0;
  int bits = 0;
  for (char c : in) {
    int d;
    if (c >= 'A' && c <= 'Z') d = c - 'A';
    else if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
    else if (c >= '0' && c <= '9') d = c - '0' + 52;
    else if (c == '+') d = 62;
    else if (c == '/') d = 63;
    else continue;
    v = (v << 6) | d;
    bits += 6;
    if (bits >= 8) { bits -= 8; out += char((v >> bits) & 0xFF); }
  }
  return out;
}

static std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') { out += '\\'; out += char(c); }
    else if (c < 0x20 || c >= 0x7F) { char b[8]; std::snprintf(b, sizeof b, "\\u%04x", c); out += b; }
    else out += char(c);
  }
  return out + "\"";
}

LocalServer::LocalServer(std::string scratch) : scratch_(std::move(scratch)) {}
LocalServer::~LocalServer() { Stop(); }

bool LocalServer::Start(const std::vector<std::string>& extraArgs) {
  std::string portFile = scratch_ + "\\server.port";
  // The old port file is removed first so the poll below cannot pick up a port left from an
  // earlier run.
  DeleteFileA(portFile.c_str());
  WriteRoutes();
  std::string cmd = "/usr/bin/python3 " + WinToUnix(testing_paths::SourceDir()) + "/tests/support/http_server.py" +
                    " --port-file " + WinToUnix(portFile) + " --routes " + WinToUnix(scratch_ + "\\routes.json") +
                    " --log " + WinToUnix(scratch_ + "\\requests.log") + " --max-seconds 900";
  for (const std::string& a : extraArgs) cmd += " " + WinToUnix(a);
  STARTUPINFOA si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  process_ = pi.hProcess;
  if (pi.hThread) CloseHandle(pi.hThread);
  // Polls every 10 ms; an unscaled 5000 ms bound gives 500 polls.
  const int polls = testing_paths::TestTimeoutMs(5000) / 10;
  for (int i = 0; i < polls; ++i) {
    std::string p = testing_paths::ReadFileBytes(portFile);
    if (!p.empty()) {
      // The first non-empty read is taken as the port; text that atoi cannot parse yields 0, so
      // Start fails.
      port_ = std::atoi(p.c_str());
      return port_ > 0;
    }
    Sleep(10);
  }
  return false;
}

void LocalServer::Stop() {
  if (process_) {
    TerminateProcess(process_, 0);
    CloseHandle(process_);
    process_ = nullptr;
  }
  // A Unix child may outlive TerminateProcess; ask it by its port, and wait until it is gone:
  // a test may count on nobody listening there any more.
  if (port_) {
    // "fil[e]" matches the server's command line but not this shell's own.
    const std::string pattern = "-f 'port-fil[e] " + WinToUnix(scratch_ + "\\server.port") + "'";
    // pkill sends the signal, then pgrep is retried every 50 ms until no matching process is left.
    RunUnix("/usr/bin/pkill " + pattern + "; while /usr/bin/pgrep " + pattern + " >/dev/null; do sleep 0.05; done");
    port_ = 0;
  }
}

int RunUnix(const std::string& commandLine) {
  // Wine gives no waitable handle for a Unix process, so the shell leaves its exit code in a file.
  static int counter = 0;
  // The process id plus the call counter keeps done-file names distinct across calls and across
  // test processes running together.
  std::string done = testing_paths::BinDir() + "\\..\\scratch\\unix-" + std::to_string(GetCurrentProcessId()) +
                     "-" + std::to_string(++counter) + ".done";
  DeleteFileA(done.c_str());
  // The command line is wrapped in double quotes for sh -c, so it must not contain unescaped
  // double quotes of its own.
  std::string cmd = "/bin/sh -c \"" + commandLine + "; echo $? > " + WinToUnix(done) + "\"";
  STARTUPINFOA si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  if (pi.hProcess) CloseHandle(pi.hProcess);
  if (pi.hThread) CloseHandle(pi.hThread);
  std::string code;
  const int polls = testing_paths::TestTimeoutMs(30000) / 20;
  // Waits for the newline that echo writes, so a partly written file is not read; an unscaled
  // 30000 ms bound gives 1500 polls of 20 ms. A failed launch or a time-out returns -1.
  for (int i = 0; i < polls && (code = testing_paths::ReadFileBytes(done)).find('\n') == std::string::npos; ++i) Sleep(20);
  DeleteFileA(done.c_str());
  return code.empty() ? -1 : std::atoi(code.c_str());
}

std::string LocalServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalServer::SetRoute(const std::string& path, const Route& route) {
  // An existing path is updated in place and keeps its position; a new path is appended. Every
  // change rewrites routes.json at once.
  for (auto& r : routes_)
    if (r.first == path) { r.second = route; WriteRoutes(); return; }
  routes_.emplace_back(path, route);
  WriteRoutes();
}

void LocalServer::ClearRoutes() {
  routes_.clear();
  WriteRoutes();
}

void LocalServer::WriteRoutes() {
  std::string j = "{";
  bool first = true;
  for (auto& [path, r] : routes_) {
    if (!first) j += ",";
    first = false;
    j += JsonString(path) + ":{\"status\":" + std::to_string(r.status) + ",\"headers\":[";
    for (size_t i = 0; i < r.headers.size(); ++i)
      j += (i ? "," : "") + std::string("[") + JsonString(r.headers[i].first) + "," + JsonString(r.headers[i].second) + "]";
    j += "],\"body_b64\":\"" + Base64(r.body) + "\",\"delay_ms\":" + std::to_string(r.delayMs) +
         ",\"drop_after\":" + std::to_string(r.dropAfter) + ",\"no_length\":" + (r.noLength ? "true" : "false");
    if (!r.raw.empty()) j += ",\"raw_b64\":\"" + Base64(r.raw) + "\"";
    if (r.resetAfter >= 0) j += ",\"reset_after\":" + std::to_string(r.resetAfter);
    if (r.noCloseNotify) j += ",\"no_close_notify\":true";
    j += "}";
  }
  j += "}";
  // The JSON goes to a temporary file that is then moved over routes.json, so the file is replaced
  // whole rather than rewritten in place.
  std::string tmp = scratch_ + "\\routes.json.tmp";
  testing_paths::WriteFileBytes(tmp, j);
  MoveFileExA(tmp.c_str(), (scratch_ + "\\routes.json").c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::vector<std::string> LocalServer::Requests() const {
  std::vector<std::string> out;
  std::string log = testing_paths::ReadFileBytes(scratch_ + "\\requests.log");
  size_t pos = 0;
  while (pos < log.size()) {
    size_t nl = log.find('\n', pos);
    if (nl == std::string::npos) nl = log.size();
    std::string line = log.substr(pos, nl - pos);
    size_t k = line.find("\"raw_b64\": \"");
    if (k != std::string::npos) {
      // 12 is the length of the key text "raw_b64": " that was found, so k now points at the first
      // Base64 character.
      k += 12;
      size_t e = line.find('"', k);
      out.push_back(Unbase64(line.substr(k, e - k)));
    }
    pos = nl + 1;
  }
  return out;
}

void LocalServer::ClearRequests() { DeleteFileA((scratch_ + "\\requests.log").c_str()); }

}  // namespace e2e
