// One loopback server for a group of HTTP tests, and helpers to read the requests it logged.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/local_server.h"
#include "support/test_paths.h"

class WebServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A folder per suite: the previous suite's server may still be going away.
    std::string suite = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
    server_ = new e2e::LocalServer(testing_paths::ScratchDir("web_" + suite));
    ASSERT_TRUE(server_->Start());
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(server_, nullptr);
    server_->ClearRoutes();
    server_->ClearRequests();
  }

  static e2e::Route Body(const std::string& body) {
    e2e::Route r;
    r.body = body;
    return r;
  }
  std::string Url(const std::string& path) const { return server_->Url(path); }
  std::vector<std::string> Requests() const { return server_->Requests(); }


 public:
  // The header lines of a raw request (request line and body left out).
  static std::vector<std::string> HeaderLines(const std::string& raw) {
    std::vector<std::string> lines;
    size_t end = raw.find("\r\n\r\n");
    std::string head = raw.substr(0, end);
    size_t pos = head.find("\r\n");
    while (pos != std::string::npos) {
      size_t next = head.find("\r\n", pos + 2);
      lines.push_back(head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2));
      pos = next;
    }
    return lines;
  }
  // Lines whose name (before ":") equals `name` without regard to case.
  static std::vector<std::string> LinesNamed(const std::string& raw, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& l : HeaderLines(raw)) {
      std::string n = l.substr(0, l.find(':'));
      if (n.size() == name.size() && _strnicmp(n.c_str(), name.c_str(), n.size()) == 0) out.push_back(l);
    }
    return out;
  }
  static std::string BodyOf(const std::string& raw) {
    size_t end = raw.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : raw.substr(end + 4);
  }

 protected:
  static e2e::LocalServer* server_;
};
