/*
 * Pins the text RecommendationFor returns for each memory size and processor count, and how many
 * times it calls the reader. ReadProcessors returns g_processors, or an empty string when it is
 * nullptr, and counts its calls in g_reads.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/catalog/recommendation.h"

namespace {

const char* g_processors = nullptr;  // nullptr: the variable is not set
int g_reads = 0;

std::string ReadProcessors() {
  ++g_reads;
  return g_processors ? g_processors : "";
}

TEST(HardwareRecommendation, ByMemoryAndProcessors) {
  const std::string win7x64 = "当前电脑配置推荐： Windows 7  64位";
  const std::string win7x86 = "当前电脑配置推荐： Windows 7  32位";
  const std::string xp = "当前电脑配置推荐： Windows XP sp3";
  // For example, 1024 MiB gives XP without reading the count, 4096 with 3 gives 32-bit after two
  // reads, and a count of abc yields no text after three reads.
  struct Case {
    unsigned long long mib;
    const char* processors;
    std::string expected;  // "" : the label keeps its text
    int reads;             // how often the processor count is read
  } cases[] = {
      {4096, "3", win7x86, 2},
      {1500, "2", "", 1},
      {1024, "4", xp, 0},
      {8192, nullptr, "", 3},
      {3000, "4", win7x64, 1},
      {2999, "4", win7x86, 1},
      {1800, "2", win7x86, 1},
      {1799, "2", "", 1},
      {1300, "8", xp, 0},
      {1301, "1", xp, 1},
      {8192, "1", xp, 3},
      {8192, "abc", "", 3},
      {8192, "12", win7x64, 1},
  };
  for (const Case& c : cases) {
    g_processors = c.processors;
    g_reads = 0;
    EXPECT_EQ(RecommendationFor(c.mib, ReadProcessors), c.expected) << c.mib << " MiB, " << (c.processors ? c.processors : "unset");
    EXPECT_EQ(g_reads, c.reads) << c.mib << " MiB, " << (c.processors ? c.processors : "unset");
  }
}

TEST(HardwareRecommendation, TextsUseFullWidthColonAndTwoSpaces) {
  g_processors = "4";
  std::string text = RecommendationFor(4096, ReadProcessors);
  EXPECT_EQ(text, "\xB5\xB1\xC7\xB0\xB5\xE7\xC4\xD4\xC5\xE4\xD6\xC3\xCD\xC6\xBC\xF6\xA3\xBA Windows 7  64\xCE\xBB");
}

}  // namespace
