// The system recommended for this machine, shown beside the catalog list.
#pragma once
#include <string>

// Reads the processor count text (NUMBER_OF_PROCESSORS), "" when unset.
using ProcessorTextReader = std::string (*)();

// The recommendation for memoryMiB of memory, or "" when the label is to keep its text.
// The processor count is read only when the memory does not already decide a test; a
// missing or non-numeric count is 0.
std::string RecommendationFor(unsigned long long memoryMiB, ProcessorTextReader readProcessors);

// Writes the recommendation into 标签EX41, or leaves the label as it is.
void ShowHardwareRecommendation();
