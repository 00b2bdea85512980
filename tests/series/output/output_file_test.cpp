// An output file appears whole or not at all: committed, it replaces what
// stood at its path (keeping that file's permissions; a new file gets the
// umask's); abandoned or failed, it leaves that as it was and no temporary
// file beside it. A device is written in place. Two names of one file are
// known as one.
#include "series/output/output_file.h"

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
  static std::string content(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t files() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})); }
};

TEST_F(OutputFileTest, CommittedItReplacesTheFileKeepingItsPermissions) {
  const mode_t old_mask = ::umask(027);
  ::chmod(target.c_str(), 0600);
  {
    OutputFile out(target);
    ASSERT_NE(out.stream(), nullptr) << out.error();
    std::fputs("after", out.stream());
    std::fflush(out.stream());
    EXPECT_EQ(content(target), "before") << "the file changed before the commit";
    EXPECT_TRUE(out.commit()) << out.error();
  }
  {
    OutputFile out(folder / "new.json");
    std::fputs("{}", out.stream());
    EXPECT_TRUE(out.commit()) << out.error();
  }
  ::umask(old_mask);
  EXPECT_EQ(content(target), "after");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0600));
  EXPECT_EQ(fs::status(folder / "new.json").permissions(), fs::perms(0640));
  EXPECT_EQ(files(), 2u);

  // A link is followed: the file it names gets the new bytes, the link stays.
  fs::create_symlink(target, folder / "link.pdf");
  OutputFile out(folder / "link.pdf");
  std::fputs("through the link", out.stream());
  EXPECT_TRUE(out.commit()) << out.error();
  EXPECT_TRUE(fs::is_symlink(folder / "link.pdf"));
  EXPECT_EQ(content(target), "through the link");
}

TEST_F(OutputFileTest, AbandonedOrFailedItLeavesTheOldFileAlone) {
  {
    OutputFile out(target);
    std::fputs("half", out.stream());
  }
  EXPECT_EQ(content(target), "before");
  EXPECT_EQ(files(), 1u);
  {
    OutputFile out(target);
    std::fputs("half", out.stream());
    out.failed(ENOSPC);
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(out.error(), std::strerror(ENOSPC));
  }
  EXPECT_EQ(content(target), "before");
  EXPECT_EQ(files(), 1u);

  OutputFile nowhere(folder / "absent" / "report.pdf");
  EXPECT_EQ(nowhere.stream(), nullptr);
  EXPECT_EQ(nowhere.error(), std::strerror(ENOENT));
  EXPECT_FALSE(nowhere.commit());
  fs::create_directory(folder / "taken");
  EXPECT_EQ(OutputFile(folder / "taken").error(), std::strerror(EISDIR));

  // A device is written in place, never replaced; a full one fails at commit.
  OutputFile full("/dev/full");
  ASSERT_NE(full.stream(), nullptr) << full.error();
  for (int i = 0; i < 10000; ++i) std::fputs("a line that does not fit\n", full.stream());
  EXPECT_FALSE(full.commit());
  EXPECT_EQ(full.error(), std::strerror(ENOSPC));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(files(), 2u);
}

TEST_F(OutputFileTest, SameFileByInodeOrByPath) {
  fs::create_hard_link(target, folder / "hard.pdf");
  fs::create_symlink(target, folder / "soft.pdf");
  fs::create_directory(folder / "sub");
  std::ofstream(folder / "other.pdf") << "other";
  struct Pair {
    fs::path a, b;
    bool same;
  };
  const Pair pairs[] = {
      {target, target, true},
      {target, folder / "sub" / ".." / "report.pdf", true},
      {target, folder / "hard.pdf", true},
      {target, folder / "soft.pdf", true},
      {folder / "new.json", folder / "sub" / ".." / "new.json", true},  // neither exists yet
      {target, folder / "new.json", false},
      {target, folder / "other.pdf", false},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.a.string() + " " + pair.b.string());
    EXPECT_EQ(same_file(pair.a, pair.b), pair.same);
  }
}

}  // namespace
}  // namespace voran::series
