#include "engine/core/stack_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

size_t LineCount(const std::string& i_Text) {
  return i_Text.empty() ? 0 : static_cast<size_t>(std::count(i_Text.begin(), i_Text.end(), '\n')) + 1;
}

TEST(StackTraceTest, GivesOneFrameALineWithinItsCap) {
  const std::string full = StackTrace();
  EXPECT_GE(LineCount(full), 2u) << full;  // this test and the runner that called it at least
  EXPECT_NE(full.back(), '\n');
  EXPECT_EQ(LineCount(StackTrace(3)), 2u) << "its own frame is left out of the cap";
  EXPECT_EQ(StackTrace(1), "");
  EXPECT_EQ(StackTrace(0), "");
}

}  // namespace
}  // namespace engine
