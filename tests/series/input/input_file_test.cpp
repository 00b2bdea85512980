// An input is opened once: its identity is the file opened, and with a
// digest every byte read through its stream goes through the SHA-256, a
// pipe's as well as a file's.
#include "series/input/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace voran::series {
namespace {

namespace fs = std::filesystem;

// SHA-256 of "abc" (FIPS 180-2, appendix B.1).
constexpr const char* abc_sha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

std::string read_all(std::FILE* stream) {
  std::string text;
  char buffer[2];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) text.append(buffer, n);
  return text;
}

class InputFileTest : public testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("input_file_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::create_directories(folder);
    std::ofstream(folder / "abc.csv") << "abc";
  }
  void TearDown() override { fs::remove_all(folder); }
};

TEST_F(InputFileTest, AFileIsHashedAsItIsReadAndKnownByItsInode) {
  const std::string path = (folder / "abc.csv").string();
  InputFile input(path, true);
  ASSERT_NE(input.stream(), nullptr) << input.error();
  EXPECT_EQ(read_all(input.stream()), "abc");
  EXPECT_EQ(input.sha256(), abc_sha256);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_TRUE(input.regular());
  EXPECT_EQ(input.device(), info.st_dev);
  EXPECT_EQ(input.inode(), info.st_ino);

  InputFile plain(path, false);
  EXPECT_EQ(read_all(plain.stream()), "abc");
  EXPECT_EQ(plain.sha256(), "");
}

TEST_F(InputFileTest, APipeIsHashedToo) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], "abc", 3), 3);
  ::close(ends[1]);
  InputFile input("/dev/fd/" + std::to_string(ends[0]), true);
  ::close(ends[0]);  // the input has its own descriptor
  ASSERT_NE(input.stream(), nullptr) << input.error();
  EXPECT_FALSE(input.regular());
  EXPECT_EQ(read_all(input.stream()), "abc");
  EXPECT_EQ(input.sha256(), abc_sha256);
}

TEST_F(InputFileTest, AFolderOrAMissingFileIsTheRunsOneLine) {
  EXPECT_EQ(InputFile(folder.string(), false).error(), folder.string() + ": is a folder");
  const std::string absent = (folder / "absent.csv").string();
  InputFile missing(absent, true);
  EXPECT_EQ(missing.stream(), nullptr);
  EXPECT_EQ(missing.error(), absent + ": No such file or directory");
}

}  // namespace
}  // namespace voran::series
