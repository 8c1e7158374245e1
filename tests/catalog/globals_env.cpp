// The program's globals exist for the whole test run, as they do in the program.
#include <gtest/gtest.h>

#include "app/globals.h"

namespace {
class GlobalsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InitGlobals(); }
  void TearDown() override { FreeGlobals(); }
};
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new GlobalsEnvironment);
}  // namespace
