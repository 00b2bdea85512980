#include "console/frame/command_line.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

std::string joined(std::vector<std::string> words) {
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  return join_arguments(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineTest, ArgumentsAfterTheProgramNameJoinedWithOneBlank) {
  EXPECT_EQ(joined({"voran"}), "");
  EXPECT_EQ(joined({"voran", "one"}), "one");
  EXPECT_EQ(joined({"voran", "one", "two"}), "one two");
  // An argument that was quoted keeps its inner blanks; empty ones still count.
  EXPECT_EQ(joined({"voran", "a  b", "", "c"}), "a  b  c");
}

}  // namespace
}  // namespace voran
