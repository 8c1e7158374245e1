// What the client hands to the library and how it reads the answers, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "download/download_engine.h"
#include "download/xl_library.h"
#include "fake_library.h"

namespace fake {
namespace {
// Shared by every fake entry point below and reset by Install before each test. Tests seed it
// through S() to set what a query or parse answers, and read it back to see what the client passed
// and how often it called or looked anything up.
State g_state;

// Copies units up to the first zero into a u16string. A null pointer gives an empty string, so a
// null argument and an empty text look the same here; that is why CreateByUrl also keeps
// byUrlNull.
std::u16string Units(const xl::Unit* p) {
  std::u16string s;
  while (p && *p) s += static_cast<char16_t>(*p++);
  return s;
}

// Counts the call and notes the entry point's name. It keeps a byte copy of exactly
// sizeof(xl::TaskParams) bytes from p, so a test can compare the whole record, stray bytes
// included, with a layout it builds itself. The distinct result 77 shows whether the client
// returns the library's answer unchanged.
std::int32_t Record(const char* name, const void* p) {
  ++g_state.calls;
  g_state.lastCall = name;
  g_state.lastRecord.assign(static_cast<const char*>(p), sizeof(xl::TaskParams));
  return 77;
}
// Both record-taking entry points share Record, so only lastCall tells a test which of them the
// client reached.
std::int32_t __cdecl CreateTask(xl::TaskParams* p) { return Record("XL_CreateTask", p); }
std::int32_t __cdecl DelTempFile(xl::TaskParams* p) { return Record("XL_DelTempFile", p); }
// Keeps the three texts in the order the library receives them, each with its own null flag, and
// the flag. It returns 78 so the result cannot be mistaken for Record's 77.
std::int32_t __cdecl CreateByUrl(const xl::Unit* url, const xl::Unit* dir, const xl::Unit* name, std::int32_t flag) {
  ++g_state.calls;
  const xl::Unit* args[3] = {url, dir, name};
  for (int i = 0; i < 3; ++i) {
    g_state.byUrlNull[i] = args[i] == nullptr;
    g_state.byUrl[i] = Units(args[i]);
  }
  g_state.byUrlFlag = flag;
  return 78;
}
// Any nonzero byte in the TaskInfo handed over makes this return -99 before anything is copied. A
// client that passes a dirty record therefore fails every query check, not just one field.
std::int32_t __cdecl Query(std::int32_t, xl::TaskInfo* info) {
  ++g_state.calls;
  for (size_t i = 0; i < sizeof *info; ++i)
    if (reinterpret_cast<const char*>(info)[i] != 0) return -99;  // the client must hand over zeros
  // The seeded info is written only when queryResult is nonzero, so setting it to 0 models a
  // failed query that leaves the record untouched.
  if (g_state.queryResult) *info = g_state.info;
  return g_state.queryResult;
}
// Writes parseAnswer's units into out with no terminator. Reading the answer back as a text
// therefore relies on the rest of the client's buffer already being zero.
std::int32_t __cdecl Parse(const xl::Unit* url, xl::Unit* out, std::int32_t size) {
  ++g_state.calls;
  g_state.parseInputNull = url == nullptr;
  g_state.parseSize = size;
  for (size_t i = 0; i < g_state.parseAnswer.size(); ++i) out[i] = g_state.parseAnswer[i];
  return 1;
}
// Init, InitAsyn and UnInit all resolve here, so each of them returns 5.
std::int32_t __cdecl NoArgs() { ++g_state.calls; return 5; }
// Returns its argument plus one, so a test sees both the argument and the result pass through,
// e.g. StartTask(41) gives 42.
std::int32_t __cdecl OneInt(std::int32_t a) { ++g_state.calls; g_state.intArgs[0] = a; return a + 1; }
std::int32_t __cdecl TwoInts(std::int32_t a, std::int32_t b) {
  ++g_state.calls;
  g_state.intArgs[0] = a;
  g_state.intArgs[1] = b;
  return 0;
}

// Each lookup is counted by name before the search. This lets a test prove the client resolves a
// function once and keeps it; a name missing from the table resolves to null.
void* Resolve(const char* name) {
  ++g_state.lookups[name];
  static const std::map<std::string, void*> table = {
    {"XL_Init", reinterpret_cast<void*>(NoArgs)}, {"XL_InitAsyn", reinterpret_cast<void*>(NoArgs)},
    {"XL_UnInit", reinterpret_cast<void*>(NoArgs)}, {"XL_CreateTask", reinterpret_cast<void*>(CreateTask)},
    {"XL_CreateTaskByURL", reinterpret_cast<void*>(CreateByUrl)}, {"XL_StartTask", reinterpret_cast<void*>(OneInt)},
    {"XL_StopTask", reinterpret_cast<void*>(OneInt)}, {"XL_ForceStopTask", reinterpret_cast<void*>(OneInt)},
    {"XL_DeleteTask", reinterpret_cast<void*>(OneInt)}, {"XL_DelTempFile", reinterpret_cast<void*>(DelTempFile)},
    {"XL_QueryTaskInfoEx", reinterpret_cast<void*>(Query)}, {"XL_SetSpeedLimit", reinterpret_cast<void*>(OneInt)},
    {"XL_SetUploadSpeedLimit", reinterpret_cast<void*>(TwoInts)},
    {"XL_ParseThunderPrivateUrl", reinterpret_cast<void*>(Parse)},
  };
  // A name not in the table yields nullptr rather than an error.
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second;
}
}  // namespace

// Gives tests the shared state, both to seed answers before a call and to inspect what a call
// left.
State& S() { return g_state; }
// Resets every counter and recorded value, then routes the library's symbol resolution to Resolve.
// The fixture calls this in SetUp, so each test starts with zero calls and lookups.
void Install() {
  g_state = State();
  xl::SetResolverForTesting(Resolve);
}

}  // namespace fake

namespace {

using Bytes = std::string;

// UTF-16LE bytes of an ASCII or GBK text (no terminator).
Bytes Utf16(const std::u16string& s) {
  // Writes each unit low byte first, e.g. u'中' (0x4E2D) becomes 0x2D then 0x4E, matching how the
  // record stores units.
  Bytes b;
  for (char16_t c : s) {
    b += static_cast<char>(c & 0xFF);
    b += static_cast<char>(c >> 8);
  }
  return b;
}

// Replaces bytes.size() bytes in place, so while the write stays inside the record the record
// keeps its length.
void Put(Bytes& record, size_t offset, const Bytes& bytes) { record.replace(offset, bytes.size(), bytes); }
// Copies v's four bytes in host order, the same form the fake sees when the client writes an
// integer into the record.
void PutInt(Bytes& record, size_t offset, std::int32_t v) {
  Put(record, offset, Bytes(reinterpret_cast<const char*>(&v), 4));
}

// A fresh DownloadEngine per test, with the fake state reset in SetUp before the engine is used.
class ClientRecords : public ::testing::Test {
 protected:
  void SetUp() override { fake::Install(); }
  DownloadEngine engine;
};

TEST_F(ClientRecords, CreateTaskAsTheImageDownloadCallsIt) {
  // "Win7旗舰版.gho": the Chinese characters reach the record one unit each.
  std::u16string name = u"Win7\u65D7\u8230\u7248.gho";
  // The engine receives the name as narrow text; the expected record below holds it as UTF-16
  // units at the file name field.
  EXPECT_EQ(engine.CreateTask("http://h/a.gho", "Win7旗舰版.gho", "D:\\marvosk", "", "", 1, 1), 77);
  // Starting from all zeros means every byte the client sets outside these fields makes the
  // comparison fail.
  Bytes want(sizeof(xl::TaskParams), '\0');
  Put(want, 4, Utf16(u"http://h/a.gho"));
  Put(want, 16532, Utf16(name));
  Put(want, 17572, Utf16(u"D:\\marvosk"));
  PutInt(want, 18356, 1);   // A
  // 18360 holds 10 in both CreateTask tests, whatever options are passed.
  PutInt(want, 18360, 10);  // B
  PutInt(want, 18368, 1);   // D
  EXPECT_EQ(fake::S().lastCall, "XL_CreateTask");
  EXPECT_TRUE(fake::S().lastRecord == want) << "the record differs from the layout";
}

TEST_F(ClientRecords, CreateTaskPlacesEveryFieldAndOption) {
  // This traces where the options go: the sixth argument (4) lands at 18368, the seventh (5) at
  // 18356 and the eighth (6) at 18364. The seven-argument call above therefore set 18368 and 18356
  // to 1 and left 18364 zero.
  engine.CreateTask("u", "f", "d", "r", "c", 4, 5, 6);
  Bytes want(sizeof(xl::TaskParams), '\0');
  Put(want, 4, Utf16(u"u"));
  Put(want, 4172, Utf16(u"r"));
  Put(want, 8340, Utf16(u"c"));
  Put(want, 16532, Utf16(u"f"));
  Put(want, 17572, Utf16(u"d"));
  PutInt(want, 18356, 5);
  PutInt(want, 18360, 10);
  PutInt(want, 18364, 6);
  PutInt(want, 18368, 4);
  EXPECT_TRUE(fake::S().lastRecord == want);

  // Omitted arguments and their defaults give the same record; an empty URL leaves its field zero.
  engine.CreateTask("", "f", "d");
  Bytes omitted = fake::S().lastRecord;
  engine.CreateTask("", "f", "d", "", "", 0, 0, 0);
  EXPECT_TRUE(omitted == fake::S().lastRecord);
  // The URL field is 2084 units, so bytes 4 through 4171 must all stay zero for an empty URL.
  EXPECT_EQ(omitted.substr(4, 4168), Bytes(4168, '\0'));
}

// Each case fills one field to one unit below its size. For the URL, 2083 units occupy bytes 4 to
// 4169, and bytes 4170 and 4171 must be the zero terminator.
TEST_F(ClientRecords, TextsAtTheirLimitsFillTheFieldsToTheLastUnit) {
  struct Case {
    size_t offset, units;  // field and its size in units
    std::string text;
  };
  const Case cases[] = {
    {4, 2084, std::string(2083, 'u')},        // task URL
    {4172, 2084, std::string(2083, 'r')},     // referrer
    {8340, 4096, std::string(4095, 'c')},     // cookies
    {16532, 260, std::string(259, 'f')},      // file name
    {17572, 260, std::string(259, 'd')},      // save directory
  };
  for (const Case& c : cases) {
    // Only the field named by the case's offset gets the long text; every other argument is empty.
    std::string u = c.offset == 4 ? c.text : "", r = c.offset == 4172 ? c.text : "";
    std::string k = c.offset == 8340 ? c.text : "", f = c.offset == 16532 ? c.text : "";
    std::string d = c.offset == 17572 ? c.text : "";
    engine.CreateTask(u, f, d, r, k);
    const Bytes& rec = fake::S().lastRecord;
    // The whole field is taken: its first units-1 units must hold the text and its last unit must
    // be zero.
    Bytes field = rec.substr(c.offset, c.units * 2);
    EXPECT_EQ(field.substr(0, (c.units - 1) * 2), Utf16(std::u16string(c.text.begin(), c.text.end())))
        << "field at " << c.offset;
    EXPECT_EQ(field.substr((c.units - 1) * 2), Bytes(2, '\0')) << "terminator in the last unit at " << c.offset;
  }
}

// Unlike CreateTask, this record carries no option words, so byte 18360 stays zero.
TEST_F(ClientRecords, DeleteTempFileSetsOnlyNameAndFolder) {
  engine.DeleteTempFile("a.gho", "D:\\marvosk");
  Bytes want(sizeof(xl::TaskParams), '\0');
  Put(want, 16532, Utf16(u"a.gho"));
  Put(want, 17572, Utf16(u"D:\\marvosk"));
  EXPECT_EQ(fake::S().lastCall, "XL_DelTempFile");
  EXPECT_TRUE(fake::S().lastRecord == want) << "option word B stays 0 here";
}

// The engine takes the name before the folder, while the library receives url, folder, name in
// that order.
TEST_F(ClientRecords, CreateTaskByUrlPassesTheFolderBeforeTheName) {
  EXPECT_EQ(engine.CreateTaskByUrl("http://h/x", "x.gho", "D:\\m", 3), 78);
  EXPECT_EQ(fake::S().byUrl[0], u"http://h/x");
  EXPECT_EQ(fake::S().byUrl[1], u"D:\\m");
  EXPECT_EQ(fake::S().byUrl[2], u"x.gho");
  EXPECT_EQ(fake::S().byUrlFlag, 3);
  // All three empty texts must reach the library as null pointers, not as pointers to empty
  // strings.
  engine.CreateTaskByUrl("", "", "", 0);
  for (bool isNull : fake::S().byUrlNull) EXPECT_TRUE(isNull) << "an empty text goes as a null address";
}

// An empty input goes to the library as null. The client offers a 256-unit buffer and converts
// whatever comes back from UTF-16.
TEST_F(ClientRecords, ParseThunderUrlReadsBackTheBuffer) {
  EXPECT_EQ(engine.ParseThunderUrl(""), "");
  EXPECT_TRUE(fake::S().parseInputNull);
  // The buffer size is checked through the value Parse recorded.
  EXPECT_EQ(fake::S().parseSize, 256);
  fake::S().parseAnswer = u"http://h/\u7cfb\u7edf.gho";
  EXPECT_EQ(engine.ParseThunderUrl("thunder://x"), "http://h/系统.gho");
  EXPECT_FALSE(fake::S().parseInputNull);
}

// Forwarded results follow the fakes: the init calls give 5, and the single-integer calls give
// their argument plus one, so -3 gives -2.
TEST_F(ClientRecords, LibraryOperationsForwardArgumentsAndResults) {
  EXPECT_EQ(engine.Init(), 5);
  EXPECT_EQ(engine.InitAsync(), 5);
  EXPECT_EQ(engine.UnInit(), 5);
  EXPECT_EQ(engine.StartTask(41), 42);
  EXPECT_EQ(engine.StopTask(0), 1);
  EXPECT_EQ(fake::S().intArgs[0], 0);
  EXPECT_EQ(engine.ForceStopTask(-3), -2);
  EXPECT_EQ(engine.DeleteTask(9), 10);
  engine.SetSpeedLimit(512);
  EXPECT_EQ(fake::S().intArgs[0], 512);
  engine.SetUploadSpeedLimit(7, 8);
  EXPECT_EQ(fake::S().intArgs[0], 7);
  EXPECT_EQ(fake::S().intArgs[1], 8);
  // Each function is looked up once and kept.
  engine.StartTask(1);
  // After StartTask has run twice, a lookup count of 1 shows the resolved address was kept rather
  // than looked up again.
  EXPECT_EQ(fake::S().lookups["XL_StartTask"], 1);
  EXPECT_EQ(fake::S().lookups["XL_Init"], 1);
}

// Construction, Copy and Destroy resolve no function and make no call, so an engine can be made
// and thrown away without the library.
TEST_F(ClientRecords, MakingCopyingAndDestroyingTheObjectTouchNoLibrary) {
  auto* e = new DownloadEngine;
  DownloadEngine* copy = e->Copy();
  e->Destroy();
  delete e;
  copy->Destroy();
  delete copy;
  EXPECT_TRUE(fake::S().lookups.empty());
  EXPECT_EQ(fake::S().calls, 0);
}

// Each output starts with its own marker value, so a test can tell an output the client wrote from
// one it left alone.
struct QueryOut {
  std::string status = "s", error = "e", name = "n", total = "t", done = "d", size9 = "9", size10 = "10",
              size11 = "11", speed = "12", rate13 = "13", rate14 = "14", remaining = "17";
  float percent = -1;
  std::int32_t v7 = -7, v8 = -8, v15 = -15, v16 = -16;
};

// Always queries handle 1; the fake ignores the handle anyway.
QueryOut RunQuery(DownloadEngine& engine) {
  QueryOut q;
  engine.QueryTaskInfo(1, q.status, q.error, q.name, q.total, q.done, q.percent, q.v7, q.v8, q.size9, q.size10,
                       q.size11, q.speed, q.rate13, q.rate14, q.v15, q.v16, q.remaining);
  return q;
}

TEST_F(ClientRecords, QueryGivesSeventeenOutputsFromTheirOffsets) {
  xl::TaskInfo& i = fake::S().info;
  i.status = 3;
  i.errorCode = 7;
  const char16_t name[] = u"\u7cfb\u7edf.gho";
  std::memcpy(i.fileName, name, sizeof name);
  i.totalSize = 1610612736;  // 1.5GB
  // This gives 1,073,741,824 − 3,814,400 = 1,069,927,424 bytes, i.e. 1024 − 3.6377 = 1020.36 MiB.
  i.downloaded = 1073741824 - 3725 * 1024;
  // The percent output is this fraction times 100, here 12.34.
  i.fraction = 0.1234f;
  i.connections = 70;
  i.elapsedSeconds = 80;
  i.receivedThisRun = 10 * 1024;  // offset 1,104: output 10
  i.resumedFrom = 9 * 1024;       // offset 1,120: output 9
  i.remaining = 11 * 1024;        // offset 1,128: output 11
  // This value is shown as "1.00KB/S" and is also the divisor for remaining time: 528,013 s splits
  // into 146 h, 40 min and 13 s.
  i.speed = 1024;
  i.averageSpeed = 14 * 1024;     // offset 1,156: output 14
  i.speedLimit = 13 * 1024;       // offset 1,160: output 13
  i.retries = 160;                // offset 1,164: output 16
  i.httpStatus = 150;             // offset 1,172: output 15
  QueryOut q = RunQuery(engine);
  EXPECT_EQ(q.status, "下载");
  EXPECT_EQ(q.error, "删除文件失败失败");
  EXPECT_EQ(q.name, "系统.gho");
  EXPECT_EQ(q.total, "1.5GB");
  EXPECT_EQ(q.done, "1020.36MB");
  EXPECT_EQ(q.percent, 12.34f) << "the single-precision value nearest 12.34";
  EXPECT_EQ(q.v7, 70);
  EXPECT_EQ(q.v8, 80);
  EXPECT_EQ(q.size9, "9KB");
  EXPECT_EQ(q.size10, "10KB");
  EXPECT_EQ(q.size11, "11KB");
  EXPECT_EQ(q.speed, "1.00KB/S");
  EXPECT_EQ(q.rate13, "13.00KB/S");
  EXPECT_EQ(q.rate14, "14.00KB/S");
  EXPECT_EQ(q.v15, 150);
  EXPECT_EQ(q.v16, 160);
  // 540,685,312 bytes left at 1,024 bytes per second: 528,013 seconds.
  EXPECT_EQ(q.remaining, "146：40：13");

  // A whole fraction must come out as exactly 100.
  i.fraction = 1.0f;
  EXPECT_EQ(RunQuery(engine).percent, 100.0f);
}

// queryResult 0 makes the fake return without copying. Status 4 is seeded only to show the client
// does not read the info after a failed query.
TEST_F(ClientRecords, FailedQueryWritesNothing) {
  fake::S().info.status = 4;
  fake::S().queryResult = 0;
  // before is never queried, so it holds the untouched marker values to compare against.
  QueryOut before, q = RunQuery(engine);
  EXPECT_EQ(q.status, before.status);
  EXPECT_EQ(q.error, before.error);
  EXPECT_EQ(q.name, before.name);
  EXPECT_EQ(q.total, before.total);
  EXPECT_EQ(q.percent, before.percent);
  EXPECT_EQ(q.v7, before.v7);
  EXPECT_EQ(q.v16, before.v16);
  EXPECT_EQ(q.remaining, before.remaining);
}

// A name field with no zero unit is read for exactly 260 units. The 'y' placed in tempFileName,
// which follows it, must not appear in the name.
TEST_F(ClientRecords, FileNameWithoutTerminatorGivesAll260Units) {
  for (auto& u : fake::S().info.fileName) u = 'x';
  fake::S().info.tempFileName[0] = 'y';  // the next field is not read into the name
  EXPECT_EQ(RunQuery(engine).name, std::string(260, 'x'));
}

// 7 is past the last status code and 8 falls in a gap of the error table, so both give empty
// texts.
TEST_F(ClientRecords, StatusAndErrorOutsideTheTablesGiveEmptyTexts) {
  fake::S().info.status = 7;
  fake::S().info.errorCode = 8;
  QueryOut q = RunQuery(engine);
  EXPECT_EQ(q.status, "");
  EXPECT_EQ(q.error, "");
}

}  // namespace
