// The voran-series program run as a user runs it, in a folder of the test's
// own: files written there, the arguments given through the shell, standard
// output, standard error and the exit status kept.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace voran::series {

class SeriesProgram : public testing::Test {
 protected:
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("series_program_" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string write(const std::string& name, const std::string& content) {
    std::ofstream(folder / name, std::ios::binary) << content;
    return (folder / name).string();
  }
  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string program() {
    return (std::filesystem::path(std::getenv("VORAN_BUILD_DIR")) / "voran-series").string();
  }

  // Runs the program with the arguments (already quoted for the shell);
  // out and err hold what it wrote.
  int run(const std::string& arguments) {
    const std::string line = "'" + program() + "' " + arguments + " >'" + (folder / "out").string() + "' 2>'" +
                             (folder / "err").string() + "'";
    const int status = std::system(line.c_str());
    out = read(folder / "out");
    err = read(folder / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string out, err;
};

}  // namespace voran::series
