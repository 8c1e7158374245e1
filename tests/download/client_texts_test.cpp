// The client's texts: status and error names, sizes, speeds, remaining time, conversions.
#include <gtest/gtest.h>

#include <climits>

#include "download/download_engine.h"
#include "download/progress_text.h"

namespace {

// One const engine serves every test here, since each conversion tested is callable on a const
// object.
const DownloadEngine engine;

// Codes 0 to 6 have names; any other code, negative ones included, gives an empty text.
TEST(ClientTexts, StatusNames) {
  const std::pair<int, const char*> cases[] = {
    {0, "无项目"}, {1, "错误"}, {2, "暂停"}, {3, "下载"}, {4, "完成"}, {5, "开始等待"}, {6, "暂停等待"},
    {7, ""}, {-1, ""},
  };
  for (auto& [code, text] : cases) EXPECT_EQ(engine.TaskStatusName(code), text) << code;
}

// The error table has gaps, so codes between named ones, such as 8 and 11, give empty texts just
// as codes past its end do.
TEST(ClientTexts, ErrorNames) {
  const std::pair<int, const char*> cases[] = {
    {0, "未知错误"}, {1, "创建文件失败"}, {2, "写文件失败"}, {3, "读文件失败"}, {4, "重命名失败"},
    {5, "文件片校验失败"}, {6, "文件全文校验失败"}, {7, "删除文件失败失败"}, {10, "无效的DOWN地址"},
    {20, "代理类型未知"}, {21, "代理认证失败"}, {30, "http下载中无ip可用"}, {40, "任务超时"},
    {41, "任务取消"}, {42, "MINITP崩溃"}, {43, "TaskId 非法"}, {8, ""}, {11, ""}, {44, ""}, {-1, ""},
  };
  for (auto& [code, text] : cases) EXPECT_EQ(engine.TaskErrorName(code), text) << code;
}

// Exactly 1 MiB still shows as 1024KB, and one byte more switches to MB; the same holds at 1 GiB.
// 1000 bytes is 0.9766 KB, shown as 0.98. Trailing zeros are dropped, so 1.5 GiB is 1.5GB and a
// negative size stays in KB.
TEST(ClientTexts, Sizes) {
  const std::pair<std::int64_t, const char*> cases[] = {
    {0, "0KB"}, {512, "0.5KB"}, {1000, "0.98KB"}, {1048576, "1024KB"}, {1048577, "1MB"},
    {734003200, "700MB"}, {1073741824, "1024MB"}, {1073741825, "1GB"}, {1610612736, "1.5GB"},
    {4831838208LL, "4.5GB"}, {-2048, "-2KB"},
  };
  for (auto& [bytes, text] : cases) EXPECT_EQ(engine.FormatSize(bytes), text) << bytes;
}

// Speeds always keep two decimals and switch units later than sizes: 1 MiB/s is still 1024.00KB/S.
// INT_MAX is 1.99999999907 GiB/s, which shows as 2.00GB/S.
TEST(ClientTexts, Speeds) {
  const std::pair<std::int32_t, const char*> cases[] = {
    {0, "0.00KB/S"}, {128, "0.13KB/S"}, {1000, "0.98KB/S"}, {1536, "1.50KB/S"}, {1048576, "1024.00KB/S"},
    {3145728, "3.00MB/S"}, {734003200, "700.00MB/S"}, {INT_MAX, "2.00GB/S"},
  };
  for (auto& [rate, text] : cases) EXPECT_EQ(engine.FormatSpeed(rate), text) << rate;
}

// RoundTwoDecimals rounds 1.005 and 2.675 up even though their nearest doubles lie just below.
// FixedTwoDecimals prints 1.005 as "1.00", so the two functions differ on such values.
TEST(ClientTexts, TwoDecimalRounding) {
  const std::pair<double, double> cases[] = {
    {1.005, 1.01}, {-1.005, -1.01}, {0, 0}, {0.125, 0.13}, {2.675, 2.68}, {99.996, 100}, {7.5, 7.5},
  };
  for (auto& [x, r] : cases) EXPECT_EQ(download::RoundTwoDecimals(x), r) << x;
  const std::pair<double, const char*> fixed[] = {
    {0.125, "0.13"}, {1.005, "1.00"}, {0.0049, "0.00"}, {-0.125, "-0.13"}, {4503599627370496.0, "4503599627370496.00"},
  };
  for (auto& [x, text] : fixed) EXPECT_EQ(download::FixedTwoDecimals(x), text) << x;
}

// Remaining time is (total − done) / speed seconds, shown as hours：minutes：seconds with full-width
// colons and no padding. Hours do not wrap at 24, so 90,061 s is 25：1：1.
TEST(ClientTexts, RemainingTime) {
  struct Case {
    std::int64_t total, done;
    std::int32_t speed;
    const char* text;
  };
  const Case cases[] = {
    {3725, 0, 1, "1：2：5"}, {59, 0, 1, "0：0：59"}, {90061, 0, 1, "25：1：1"},
    {5000, 0, 0, "0：0：0"},      // no speed: nothing to divide by, also with bytes left
    {0, 100, 1, "0：-1：-40"},    // more done than the total
    {7200, 0, 2, "1：0：0"},
    {INT64_MAX, 0, 1, "596523：14：7"},  // held at the 32-bit limit
  };
  for (const Case& c : cases) EXPECT_EQ(download::RemainingTimeText(c.total, c.done, c.speed), c.text) << c.total;
}

// AnsiToWide adds one zero unit, so "AB" becomes six bytes, yet an empty input gives nothing at
// all. WideToAnsi reads units up to the first zero unit or the end, and drops a trailing odd byte.
TEST(ClientTexts, AnsiAndWide) {
  EXPECT_EQ(engine.AnsiToWide("AB"), std::string("A\0B\0\0\0", 6));
  EXPECT_EQ(engine.AnsiToWide(""), "");
  EXPECT_EQ(engine.AnsiToWide("中"), std::string("\x2D\x4E\0\0", 4));
  EXPECT_EQ(engine.WideToAnsi(std::string("A\0B\0", 4)), "AB") << "no zero unit: up to the end";
  EXPECT_EQ(engine.WideToAnsi(std::string("A\0\0\0B\0", 6)), "A") << "stops at the first zero unit";
  EXPECT_EQ(engine.WideToAnsi(std::string("A\0B", 3)), "A") << "a lone last byte is no unit";
  EXPECT_EQ(engine.WideToAnsi(""), "");
  EXPECT_EQ(engine.WideToAnsi(engine.AnsiToWide("系统.gho")), "系统.gho");
}

// ArrayToBytes keeps zero bytes inside the data. ToUnsigned reads the 32-bit value as unsigned, so
// -1 gives 4,294,967,295 and INT_MIN gives 2,147,483,648.
TEST(ClientTexts, BytesAndUnsigned) {
  const unsigned char raw[] = {1, 0, 2, 0xFF};
  EXPECT_EQ(engine.ArrayToBytes(raw, 4), std::string("\x01\0\x02\xFF", 4));
  EXPECT_EQ(engine.ArrayToBytes(raw, 0), "");
  EXPECT_EQ(engine.ToUnsigned(-1), 4294967295LL);
  EXPECT_EQ(engine.ToUnsigned(5), 5);
  EXPECT_EQ(engine.ToUnsigned(INT_MIN), 2147483648LL);
}

// The text is taken as GB2312, turned into UTF-8, then percent-encoded. Letters and the marks
// &=?/:#%+! pass unchanged, while space, tab, ~ and braces become %XX. One character GB2312 lacks
// empties the whole result.
TEST(ClientTexts, UrlEncode) {
  const std::pair<const char*, const char*> cases[] = {
    {"a a", "a%20a"}, {"~", "%7E"}, {"z", "z"}, {"{|}", "%7B%7C%7D"}, {"", ""}, {"&=?/:#%+!", "&=?/:#%+!"},
    {"中", "%E4%B8%AD"}, {"\t", "%09"},
    {"a\x81\x40", ""},  // a GBK character that GB2312 lacks: the whole result is empty
    {"\xA2\xA1", ""},            // an empty cell of GB2312's second row (a GBK addition)
    {"\xA2\xF1", "%E2%85%A0"},   // the Roman numeral one in that row
    // libiconv's GB2312 cells where code page 936 differs (U+00B7, U+2014).
    {"\xA1\xA4", "%E3%83%BB"},   // A1A4: U+30FB
    {"\xA1\xAA", "%E2%80%95"},   // A1AA: U+2015
  };
  for (auto& [text, want] : cases) EXPECT_EQ(engine.UrlEncode(text), want) << text;
}

// Hex digits of either case decode, a lone % is dropped, a single digit after % still decodes, and
// + stays +. The bytes are read as UTF-8 into GB2312, stopping at a zero byte; invalid UTF-8 or a
// character outside GB2312 gives an empty result.
TEST(ClientTexts, UrlDecode) {
  const std::pair<const char*, const char*> cases[] = {
    {"%41%42", "AB"}, {"100%", "100"}, {"a+b", "a+b"}, {"%E4%B8%AD", "中"}, {"%e4%b8%ad", "中"},
    {"ab%00cd", "ab"}, {"%4", "\x04"}, {"%FF", ""}, {"%E4%B8%82", ""}, {"", ""},
    {"%E3%83%BB", "\xA1\xA4"}, {"%E2%80%95", "\xA1\xAA"},
    {"%C2%B7", ""}, {"%E2%80%94", ""},  // U+00B7 and U+2014: not in GB2312
  };
  for (auto& [text, want] : cases) EXPECT_EQ(engine.UrlDecode(text), want) << text;
}

// Radix 1 reads a decimal number, allowing leading spaces, a sign, a fraction and an exponent,
// then truncates it: "  -12.7e1x" gives -127 and "3.99" gives 3. Radix 2 reads octal, 3 reads
// binary, and any other value reads hex. Inside octal and binary text a non-digit counts like 0,
// so "1X7" gives 71, as "107" would. Empty text gives 0 for every radix.
TEST(ClientTexts, ParseNumber) {
  struct Case {
    const char* text;
    int radix;
    std::int32_t value;
  };
  const Case cases[] = {
    {"10", 0, 16}, {"10", 9, 16}, {"10", -1, 16}, {"10", 1, 10}, {"10", 2, 8}, {"10", 3, 2},
    {"FF", 0, 255}, {"ff", 0, 255}, {"FFFFFFFF", 0, -1}, {"G", 0, 71}, {"1FFFFFFFF", 0, -1},
    {"17", 2, 15}, {"1X7", 2, 71}, {"101", 3, 5}, {"1A1", 3, 5},
    {"", 0, 0}, {"", 1, 0}, {"", 2, 0}, {"", 3, 0},
    {"  -12.7e1x", 1, -127}, {"abc", 1, 0}, {"+42", 1, 42}, {"3.99", 1, 3}, {"1e", 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(engine.ParseNumber(c.text, c.radix), c.value) << c.text << " " << c.radix;
  EXPECT_EQ(engine.ParseNumber("10"), 16) << "the radix selector omitted";
}

}  // namespace
