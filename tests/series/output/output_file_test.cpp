// An output file changes nothing until it is placed: then it replaces what
// stood at its path (keeping that file's permissions; a new file gets the
// umask's), and undo puts the very old file back (its inode, its bytes).
// Abandoned or failed, it leaves the old file as it was and no temporary
// file beside it. A device receives its bytes only when placed.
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
  static ino_t inode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
  }
  std::size_t files() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})); }
};

TEST_F(OutputFileTest, PlacedItReplacesTheFileKeepingItsPermissions) {
  const mode_t old_mask = ::umask(027);
  ::chmod(target.c_str(), 0600);
  {
    OutputFile out(target);
    ASSERT_NE(out.stream(), nullptr) << out.error();
    std::fputs("after", out.stream());
    ASSERT_TRUE(out.close()) << out.error();
    EXPECT_EQ(content(target), "before") << "the file changed before it was placed";
    EXPECT_TRUE(out.place()) << out.error();
    out.finish();
  }
  {
    OutputFile out(folder / "new.json");
    std::fputs("{}", out.stream());
    EXPECT_TRUE(out.place()) << out.error();
  }
  ::umask(old_mask);
  EXPECT_EQ(content(target), "after");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0600));
  EXPECT_EQ(fs::status(folder / "new.json").permissions(), fs::perms(0640));
  EXPECT_EQ(files(), 2u) << "no temporary or old file left";

  // A link is followed: the file it names gets the new bytes, the link stays.
  fs::create_symlink(target, folder / "link.pdf");
  OutputFile out(folder / "link.pdf");
  std::fputs("through the link", out.stream());
  EXPECT_TRUE(out.place()) << out.error();
  EXPECT_TRUE(fs::is_symlink(folder / "link.pdf"));
  EXPECT_EQ(content(target), "through the link");
}

TEST_F(OutputFileTest, UndoPutsTheOldFileBack) {
  const ino_t old_inode = inode(target);
  {
    OutputFile out(target);
    OutputFile fresh(folder / "new.json");
    std::fputs("after", out.stream());
    std::fputs("{}", fresh.stream());
    ASSERT_TRUE(out.place()) << out.error();
    ASSERT_TRUE(fresh.place()) << fresh.error();
    EXPECT_EQ(content(target), "after");
    EXPECT_TRUE(out.undo());
    EXPECT_TRUE(fresh.undo());
  }
  EXPECT_EQ(content(target), "before");
  EXPECT_EQ(inode(target), old_inode);
  EXPECT_FALSE(fs::exists(folder / "new.json"));
  EXPECT_EQ(files(), 1u);
}

TEST_F(OutputFileTest, AbandonedOrFailedItLeavesTheOldFileAlone) {
  {
    OutputFile out(target);
    std::fputs("half", out.stream());
  }
  EXPECT_EQ(content(target), "before");
  EXPECT_EQ(files(), 1u);

  OutputFile nowhere(folder / "absent" / "report.pdf");
  EXPECT_EQ(nowhere.stream(), nullptr);
  EXPECT_EQ(nowhere.error(), std::strerror(ENOENT));
  EXPECT_FALSE(nowhere.place());
  fs::create_directory(folder / "taken");
  EXPECT_EQ(OutputFile(folder / "taken").error(), std::strerror(EISDIR));

  // A folder put where the file goes after it was opened.
  {
    OutputFile out(folder / "late.json");
    fs::create_directory(folder / "late.json");
    EXPECT_FALSE(out.place());
    EXPECT_EQ(out.error(), std::strerror(EISDIR));
  }
  EXPECT_TRUE(fs::is_empty(folder / "late.json"));

  // A device gets its bytes when placed, and a full one fails then.
  OutputFile full("/dev/full");
  ASSERT_NE(full.stream(), nullptr) << full.error();
  EXPECT_TRUE(full.target().empty());
  for (int i = 0; i < 10000; ++i) std::fputs("a line that does not fit\n", full.stream());
  EXPECT_TRUE(full.close()) << "kept aside until placed";
  EXPECT_FALSE(full.place());
  EXPECT_EQ(full.error(), std::strerror(ENOSPC));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(files(), 3u);
}

}  // namespace
}  // namespace voran::series
