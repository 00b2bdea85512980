// An output file appears whole or not at all: committed, it replaces what
// stood at its path; abandoned or failed, it leaves that as it was and no
// temporary file beside it.
#include "series/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace voran::series {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("output_file_" + std::to_string(::getpid()) + "_" +
                                                 testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path target = folder / "report.pdf";
  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(target) << "before";
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string content() const {
    std::ifstream in(target);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t files() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})); }
};

TEST_F(OutputFileTest, CommittedItReplacesTheFileWithTheUmasksPermissions) {
  const mode_t old_mask = ::umask(027);
  {
    OutputFile out(target);
    ASSERT_NE(out.stream(), nullptr) << out.error();
    std::fputs("after", out.stream());
    EXPECT_EQ(content(), "before") << "the file changed before the commit";
    EXPECT_TRUE(out.commit()) << out.error();
  }
  ::umask(old_mask);
  EXPECT_EQ(content(), "after");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
  EXPECT_EQ(files(), 1u);
}

TEST_F(OutputFileTest, AbandonedOrFailedItLeavesTheOldFileAlone) {
  {
    OutputFile out(target);
    std::fputs("half", out.stream());
  }
  EXPECT_EQ(content(), "before");
  EXPECT_EQ(files(), 1u);
  {
    OutputFile out(target);
    std::fputs("half", out.stream());
    out.failed(ENOSPC);
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(out.error(), std::strerror(ENOSPC));
  }
  EXPECT_EQ(content(), "before");
  EXPECT_EQ(files(), 1u);

  OutputFile nowhere(folder / "absent" / "report.pdf");
  EXPECT_EQ(nowhere.stream(), nullptr);
  EXPECT_EQ(nowhere.error(), std::strerror(ENOENT));
  EXPECT_FALSE(nowhere.commit());
}

}  // namespace
}  // namespace voran::series
