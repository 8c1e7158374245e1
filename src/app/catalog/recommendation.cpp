/*
 * Picks a recommendation text from total memory and the processor count, then writes it into the
 * catalog page's label. Memory comes from GlobalMemoryStatusEx, and the count comes through a
 * reader that tests can replace.
 */
#include "app/catalog/recommendation.h"

#include <windows.h>

#include <cstdlib>

#include "app/catalog/catalog_view.h"
#include "kit/test_hooks.h"

namespace {

int ProcessorCount(ProcessorTextReader read) {
  std::string text = read();
  return std::atoi(text.c_str());
}

unsigned long long TotalMemoryMiB() {
  MEMORYSTATUSEX ms = {sizeof ms};
  if (!GlobalMemoryStatusEx(&ms)) return 0;
  // Whole MiB, rounded down. A failed query gives 0, which falls through to the third text.
  return ms.ullTotalPhys / 1048576;
}

std::string ProcessorsFromEnvironment() { return kit::EnvText("NUMBER_OF_PROCESSORS"); }

}  // namespace

// Example: 1500 MiB with "4" fails both first tests (1500 < 3000 and 1500 < 1800), then reaches
// the third, where 1500 > 1300 and 4 ≠ 1, so the result is "".
std::string RecommendationFor(unsigned long long memoryMiB, ProcessorTextReader readProcessors) {
  if (memoryMiB >= 3000 && ProcessorCount(readProcessors) >= 4)
    return "当前电脑配置推荐： Windows 7  64位";
  if (memoryMiB >= 1800 && ProcessorCount(readProcessors) >= 2)
    return "当前电脑配置推荐： Windows 7  32位";
  if (memoryMiB <= 1300 || ProcessorCount(readProcessors) == 1)
    return "当前电脑配置推荐： Windows XP sp3";
  return "";
}

void ShowHardwareRecommendation() {
  std::string text = RecommendationFor(TotalMemoryMiB(), ProcessorsFromEnvironment);
  if (!text.empty()) CatalogPageView().SetRecommendation(text);
}
