// A run's outputs are all put in place or none: an output that is an input
// (by device and inode, whatever its spelling) or another output's file is
// refused when opened; when any output fails at commit, the files already
// put in place are put back and every file is as it was, down to its inode.
#include "series/output/output_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace voran::series {
namespace {

namespace fs = std::filesystem;

class OutputSetTest : public testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("output_set_" + std::to_string(::getpid()) + "_" +
                                                 testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "in.csv") << "input";
    std::ofstream(folder / "old.json") << "old";
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  static std::string content(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static ino_t inode(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
  }
  InputIdentity input() const {
    struct stat info {};
    ::stat(path("in.csv").c_str(), &info);
    return {"in.csv", info.st_dev, info.st_ino};
  }
  std::size_t entries(const fs::path& where) const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(where), {}));
  }
};

TEST_F(OutputSetTest, AnOutputOnAnInputOrOnAnotherOutputIsRefused) {
  fs::create_hard_link(folder / "in.csv", folder / "hard.csv");
  fs::create_symlink(folder / "in.csv", folder / "soft.csv");
  struct Case {
    std::string first, second;  // --json first, then --cases second
    std::string refusal;
  };
  const std::string spelled = path("sub/../in.csv");
  const Case cases[] = {
      {path("in.csv"), "", "--json " + path("in.csv") + " would overwrite the input in.csv"},
      {spelled, "", "--json " + spelled + " would overwrite the input in.csv"},
      {path("hard.csv"), "", "--json " + path("hard.csv") + " would overwrite the input in.csv"},
      {path("soft.csv"), "", "--json " + path("soft.csv") + " would overwrite the input in.csv"},
      {path("old.json"), path("sub/../old.json"), "--cases " + path("sub/../old.json") + " is written twice"},
      {path("new.json"), path("sub/../new.json"), "--cases " + path("sub/../new.json") + " is written twice"},
      {"-", "-", "--json - and --cases - would both write to standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " " + c.second);
    OutputSet outputs({input()});
    std::FILE* json = outputs.open("--json", c.first);
    if (c.second.empty()) {
      EXPECT_EQ(json, nullptr);
    } else {
      ASSERT_NE(json, nullptr) << outputs.error();
      EXPECT_EQ(outputs.open("--cases", c.second), nullptr);
    }
    EXPECT_EQ(outputs.error(), c.refusal);
  }
  // Devices are no files to harm: one may take several outputs.
  OutputSet outputs({input()});
  EXPECT_NE(outputs.open("--json", "/dev/null"), nullptr) << outputs.error();
  EXPECT_NE(outputs.open("--cases", "/dev/null"), nullptr) << outputs.error();
  EXPECT_EQ(content(folder / "in.csv"), "input");
}

// The files are put in place first and the device last: its failure puts
// the files back, the new ones go, and the folder made for pictures too.
TEST_F(OutputSetTest, AFailureAtCommitPutsEveryFileBack) {
  const ino_t old_inode = inode(folder / "old.json");
  {
    OutputSet outputs({input()});
    std::fputs("new json", outputs.open("--json", path("old.json")));
    std::fputs("new cases", outputs.open("--cases", path("cases.csv")));
    ASSERT_TRUE(outputs.open_folder(folder / "pictures" / "run"));
    std::FILE* picture = outputs.open_in_folder("all-sia.png");
    ASSERT_NE(picture, nullptr) << outputs.error();
    std::fputs("png", picture);
    EXPECT_TRUE(outputs.close(picture)) << outputs.error();
    std::FILE* full = outputs.open("--report", "/dev/full");
    for (int i = 0; i < 10000; ++i) std::fputs("a page that does not fit\n", full);
    EXPECT_FALSE(outputs.commit());
    EXPECT_EQ(outputs.error(), "/dev/full: No space left on device");
  }
  EXPECT_EQ(content(folder / "old.json"), "old");
  EXPECT_EQ(inode(folder / "old.json"), old_inode);
  EXPECT_FALSE(fs::exists(folder / "cases.csv"));
  EXPECT_FALSE(fs::exists(folder / "pictures"));
  EXPECT_EQ(entries(folder), 3u) << "in.csv, old.json, sub: no temporary or old file left";
}

// A rename that fails half-way (a folder now stands where the second file
// goes) puts back the first file, already replaced.
TEST_F(OutputSetTest, ARenameThatFailsHalfWayPutsBackTheOnesBefore) {
  const ino_t old_inode = inode(folder / "old.json");
  {
    OutputSet outputs({});
    std::fputs("new json", outputs.open("--json", path("old.json")));
    std::fputs("new cases", outputs.open("--cases", path("cases.csv")));
    fs::create_directory(folder / "cases.csv");
    EXPECT_FALSE(outputs.commit());
    EXPECT_EQ(outputs.error(), path("cases.csv") + ": Is a directory");
  }
  EXPECT_EQ(content(folder / "old.json"), "old");
  EXPECT_EQ(inode(folder / "old.json"), old_inode);
  EXPECT_EQ(entries(folder), 4u) << "in.csv, old.json, sub, the folder cases.csv";
}

TEST_F(OutputSetTest, ACommittedSetLeavesOnlyItsFiles) {
  const ino_t old_inode = inode(folder / "old.json");
  {
    OutputSet outputs({input()});
    std::fputs("new json", outputs.open("--json", path("old.json")));
    ASSERT_TRUE(outputs.open_folder(folder / "pictures"));
    std::fputs("png", outputs.open_in_folder("all-sia.png"));
    // A picture named like an input is refused.
    EXPECT_EQ(outputs.open_in_folder("../in.csv"), nullptr);
    EXPECT_EQ(outputs.error(), "--plot " + path("pictures/../in.csv") + " would overwrite the input in.csv");
    EXPECT_TRUE(outputs.commit()) << outputs.error();
  }
  EXPECT_EQ(content(folder / "old.json"), "new json");
  EXPECT_NE(inode(folder / "old.json"), old_inode);
  EXPECT_EQ(content(folder / "pictures" / "all-sia.png"), "png");
  EXPECT_EQ(entries(folder), 4u);
  EXPECT_EQ(entries(folder / "pictures"), 1u);
}

}  // namespace
}  // namespace voran::series
