// Bad input gives a status and an error code: never a crash, never a file that looks complete.
#include "engine_fixture.h"
#include "support/local_server.h"
#include "support/test_paths.h"

namespace dltest {
namespace {

using testing_paths::FileExists;

// Uses EngineTest's engine_, Scratch folders and wait helpers as they are.
class BadInput : public EngineTest {};

TEST_F(BadInput, EachFailsWithItsErrorAndLeavesNoFinalFile) {
  Scratch("download_bad");
  testing_paths::WriteFileBytes(files_ + "\\f.bin", std::string(300000, 'x'));
  // A plain file called afile makes any folder path beneath it impossible to create.
  testing_paths::WriteFileBytes(dir_ + "\\afile", "a file where a folder should be");
  e2e::LocalServer server(dir_);
  ASSERT_TRUE(server.Start({"--files", files_}));
  e2e::Route html;
  html.headers = {{"Content-Type", "text/html; charset=gbk"}};
  html.body = "<html><body>portal</body></html>";
  server.SetRoute("/page.gho", html);
  e2e::Route shortBody;  // announces more than it sends, then closes; the server has no ranges here
  shortBody.headers = {{"Content-Length", "100000"}};
  shortBody.body = std::string(1000, 'y');
  shortBody.noLength = true;
  server.SetRoute("/short.gho", shortBody);
  e2e::Route elsewhere;  // a range answer for bytes that were not asked for
  elsewhere.raw = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 5-9/10\r\nContent-Length: 5\r\n\r\nhello";
  server.SetRoute("/elsewhere.gho", elsewhere);
  CreateDirectoryA((out_ + "\\taken.gho").c_str(), nullptr);  // the final name is a folder
  e2e::Route broken;
  broken.status = 503;
  server.SetRoute("/busy.gho", broken);
  // A port where nothing listens any more.
  e2e::LocalServer gone(testing_paths::ScratchDir("download_bad_gone"));
  ASSERT_TRUE(gone.Start());
  std::string deadUrl = gone.Url("/f.bin");
  // The URL is taken before Stop, so it points at a port that now refuses connections.
  gone.Stop();
  // A temporary file that cannot take data, as on a full disk.
  ASSERT_EQ(e2e::RunUnix("/bin/ln -sf /dev/full " + e2e::WinToUnix(out_ + "\\full.gho.part")), 0);

  struct Case {
    const char* what;
    std::string url, name, folder;
    std::int32_t error;
  };
  // A well-formed download of f.bin from files_, shared by the cases whose fault lies in the name
  // or folder.
  const std::string ok = server.Url("/f.bin");
  // Each case pairs one fault with the error code the failed task must report.
  const Case cases[] = {
    {"unparsable address", "htp:/nowhere", "a.gho", out_, xl::kErrBadAddress},
    {"empty address", "", "b.gho", out_, xl::kErrBadAddress},
    {"other scheme", "ftp://127.0.0.1/f.bin", "c.gho", out_, xl::kErrBadAddress},
    {"missing file", server.Url("/missing.gho"), "d.gho", out_, xl::kErrBadAddress},
    {"HTML page", server.Url("/page.gho"), "e.gho", out_, xl::kErrBadAddress},
    {"connection dropped mid-file", server.Url("/short.gho"), "f.gho", out_, xl::kErrTimeout},
    {"server busy", server.Url("/busy.gho"), "g.gho", out_, xl::kErrTimeout},
    {"nobody listening", deadUrl, "h.gho", out_, xl::kErrTimeout},
    {"unknown host", "http://nonexistent.invalid/f.bin", "i.gho", out_, xl::kErrNoAddress},
    {"folder cannot be made", ok, "j.gho", dir_ + "\\afile\\sub", xl::kErrCreateFile},
    {"empty folder", ok, "k.gho", "", xl::kErrCreateFile},
    {"empty file name", ok, "", out_, xl::kErrCreateFile},
    {"name with folder parts", ok, "..\\up.gho", out_, xl::kErrCreateFile},
    {"device name", ok, "NUL.gho", out_, xl::kErrCreateFile},
    {"disk full", ok, "full.gho", out_, xl::kErrWriteFile},
    {"range answer for other bytes", server.Url("/elsewhere.gho"), "l.gho", out_, xl::kErrPieceCheck},
    {"final name taken by a folder", ok, "taken.gho", out_, xl::kErrRename},
  };
  // All at once: the engine runs them side by side. Two seconds without progress is a time-out.
  std::vector<std::int32_t> handles;
  for (const Case& c : cases) {
    std::int32_t h = engine_.CreateTask(c.url, c.name, c.folder, "", "", 1, 1, 2);
    // A handle above 0 means the task was created. The fault shows up only once the task runs.
    EXPECT_GT(h, 0) << c.what;
    EXPECT_EQ(engine_.StartTask(h), 1) << c.what;
    handles.push_back(h);
  }
  for (size_t i = 0; i < handles.size(); ++i) {
    const Case& c = cases[i];
    // Waits up to 20000 ms for the task to end. Every case must end as failed with its own error
    // code.
    xl::TaskInfo info = WaitFor(handles[i], Ended, 20000);
    EXPECT_EQ(info.status, xl::kFailed) << c.what;
    EXPECT_EQ(info.errorCode, c.error) << c.what;
    // Names with folder parts, device names, and the name already taken by a folder do not map to
    // a plain folder\name file. The escaping name is checked below instead.
    if (!c.name.empty() && c.name != "..\\up.gho" && c.name != "NUL.gho" && c.name != "taken.gho") {
      EXPECT_FALSE(FileExists(c.folder + "\\" + c.name)) << c.what << ": a final file appeared";
    }
  }
  // The name with "..\" must not have put a final or temporary file into dir_.
  EXPECT_FALSE(FileExists(dir_ + "\\up.gho"));
  EXPECT_FALSE(FileExists(dir_ + "\\up.gho.part"));
  std::string status, error, n, t, d, s9, s10, s11, sp, r13, r14, left;
  float pct = 0;
  std::int32_t v7, v8, v15, v16;
  // handles[3] is the missing file. Its query in text form gives the status and error texts, and
  // v15 carries the server's 404.
  engine_.QueryTaskInfo(handles[3], status, error, n, t, d, pct, v7, v8, s9, s10, s11, sp, r13, r14, v15, v16, left);
  EXPECT_EQ(status, "错误");
  EXPECT_EQ(error, "无效的DOWN地址");
  EXPECT_EQ(v15, 404) << "the server's answer";
}

TEST_F(BadInput, UnknownHandlesAndOverlongTexts) {
  const std::int32_t unknown = 987654;
  // An unknown handle reports no item and a bad task id instead of failing.
  xl::TaskInfo info = Query(unknown);
  EXPECT_EQ(info.status, xl::kNoItem);
  EXPECT_EQ(info.errorCode, xl::kErrBadTaskId);
  std::string status, error, n, t, d, s9, s10, s11, sp, r13, r14, left;
  float pct = 0;
  std::int32_t v7, v8, v15, v16;
  engine_.QueryTaskInfo(unknown, status, error, n, t, d, pct, v7, v8, s9, s10, s11, sp, r13, r14, v15, v16, left);
  EXPECT_EQ(status, "无项目");
  EXPECT_EQ(error, "TaskId 非法");
  // Every operation on an unknown handle returns 0.
  EXPECT_EQ(engine_.StartTask(unknown), 0);
  EXPECT_EQ(engine_.StopTask(unknown), 0);
  EXPECT_EQ(engine_.ForceStopTask(unknown), 0);
  EXPECT_EQ(engine_.DeleteTask(unknown), 0);
  EXPECT_EQ(engine_.StopTask(0), 0) << "the exit path stops handle 0 when no download ran";
  EXPECT_EQ(engine_.ForceStopTask(0), 0);
  // A text longer than its field arrives without a terminator: refused, not read past.
  EXPECT_EQ(engine_.CreateTask("http://h/" + std::string(3000, 'a'), "x.gho", "C:\\x"), 0);
  EXPECT_EQ(engine_.CreateTask("http://h/x", std::string(300, 'n'), "C:\\x"), 0);
}

TEST_F(BadInput, DeleteTempFileRemovesWhatAStoppedTaskLeft) {
  Scratch("download_deltemp");
  testing_paths::WriteFileBytes(out_ + "\\t.gho.part", "partial");
  testing_paths::WriteFileBytes(out_ + "\\t.gho.part.info", "TolvrikPart 1\r\n");
  // Removes both the .part file and its .part.info companion, and reports 1.
  EXPECT_EQ(engine_.DeleteTempFile("t.gho", out_), 1);
  EXPECT_FALSE(FileExists(out_ + "\\t.gho.part"));
  EXPECT_FALSE(FileExists(out_ + "\\t.gho.part.info"));
  EXPECT_EQ(engine_.DeleteTempFile("t.gho", out_), 1) << "nothing left to delete";
  // A name with folder parts is refused with 0.
  EXPECT_EQ(engine_.DeleteTempFile("..\\t.gho", out_), 0);
}

}  // namespace
}  // namespace dltest
