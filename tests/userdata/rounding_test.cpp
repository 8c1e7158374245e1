/*
 * Tests two-decimal rounding and the progress values shown per copied file. Halves go away from
 * zero, even where the stored double lies just below the half, as with 1.005 and 0.125.
 * MakeProgressStep joins the status prefix with i/n, rounds the percent text and cuts the bar
 * value off.
 */
#include <gtest/gtest.h>

#include "app/rounding.h"
#include "download/progress_text.h"
#include "app/userdata/copy_pass.h"

namespace {

TEST(Rounding, HalvesGoAwayFromZeroWithTheSmallBias) {
  // A tiny negative value, -0.001, must come out as "0.00", without a minus sign.
  struct Case { double value; double rounded; const char* text; } cases[] = {
      {0, 0, "0.00"},          {7.5, 7.5, "7.50"},        {0.125, 0.13, "0.13"},
      {1.005, 1.01, "1.01"},   {-1.005, -1.01, "-1.01"}, {33.333333333333336, 33.33, "33.33"},
      {66.666666666666671, 66.67, "66.67"}, {100, 100, "100.00"}, {-0.001, 0, "0.00"},
      {1234567.891, 1234567.89, "1234567.89"},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(download::RoundTwoDecimals(c.value), c.rounded) << c.value;
    EXPECT_EQ(FormatTwoDecimals(c.value), c.text) << c.value;
  }
}

TEST(ProgressStep, BarIsCutOffWhilePercentIsRounded) {
  // Because the bar drops fractions while the percent rounds, 29 of 100 shows 28 on the bar but
  // "29.00%" in the text.
  struct Case { int i, n; int bar; const char* percent; } cases[] = {
      {29, 100, 28, "29.00%"}, {1, 3, 33, "33.33%"}, {2, 3, 66, "66.67%"},
      {1, 8, 12, "12.50%"},    {1, 1, 100, "100.00%"}, {57, 100, 56, "57.00%"},
  };
  for (const Case& c : cases) {
    ProgressStep step = MakeProgressStep("当前我的文档备份", c.i, c.n);
    EXPECT_EQ(step.bar, c.bar) << c.i << "/" << c.n;
    EXPECT_EQ(step.percent, c.percent) << c.i << "/" << c.n;
  }
  EXPECT_EQ(MakeProgressStep("当前我的文档备份", 3, 120).status, "当前我的文档备份3/120");
  EXPECT_EQ(MakeProgressStep("当前收藏夹备份", 1, 1).status, "当前收藏夹备份1/1");
}

TEST(ProgressStep, LastFileAlwaysShowsAFullBar) {
  // Every count up to 5000 is tried. ASSERT stops at the first failing n instead of reporting
  // thousands of them.
  for (int n = 1; n <= 5000; ++n) {
    ProgressStep step = MakeProgressStep("", n, n);
    ASSERT_EQ(step.bar, 100) << n;
    ASSERT_EQ(step.percent, "100.00%") << n;
  }
}

}  // namespace
