/*
 * Tests how program_folder cuts a path. It cuts at the last slash or backslash and drops that
 * separator, but keeps a drive colon. It also checks that enter_program_folder makes the folder of
 * the running executable the working directory.
 */
#include "console/frame/working_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/module_path.h"

namespace voran {
namespace {

TEST(WorkingFolderTest, FolderPartEndsAtTheLastSeparator) {
  EXPECT_EQ(program_folder("/usr/local/bin/voran"), "/usr/local/bin");
  EXPECT_EQ(program_folder("C:\\Programs\\voran.exe"), "C:\\Programs");
  // The separator itself is dropped, so a file in a drive root yields just the bare drive.
  EXPECT_EQ(program_folder("C:\\voran.exe"), "C:");
  EXPECT_EQ(program_folder("C:voran.exe"), "C:");
  EXPECT_EQ(program_folder("dir/sub\\voran"), "dir/sub");
  EXPECT_EQ(program_folder("voran"), "voran");  // no separator: passed whole, the change then fails
  EXPECT_EQ(program_folder(""), "");
}

TEST(WorkingFolderTest, StartsInTheProgramFilesFolderWhereverItWasStartedFrom) {
  const std::filesystem::path before = std::filesystem::current_path();
  // Starting from the root ensures the test cannot pass merely because it was already running in
  // the executable's folder.
  ASSERT_EQ(chdir("/"), 0);
  enter_program_folder();
  const std::filesystem::path program = platform::module_path();
  EXPECT_EQ(program.filename(), "working_folder_test");
  EXPECT_EQ(std::filesystem::current_path(), program.parent_path());
  // Restores the previous working directory so that later tests start where they expect.
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace voran
