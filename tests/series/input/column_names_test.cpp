// A mapping file that cannot be read, whatever the reason, is one line
// naming it and the system's reason: a folder or /proc/self/mem fail in
// the read, not in the open, and once ended the program.
#include "series/input/column_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace voran::series {
namespace {

namespace fs = std::filesystem;

TEST(ColumnNames, AMappingFileThatCannotBeReadIsOneLine) {
  const fs::path folder = fs::temp_directory_path() / ("column_names_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const struct {
    std::string path;
    std::string problem;
  } cases[] = {
      {folder.string(), folder.string() + ": Is a directory"},
      {"/proc/self/mem", "/proc/self/mem: Input/output error"},
      {(folder / "absent").string(), (folder / "absent").string() + ": No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ColumnNames names;
    EXPECT_EQ(names.add_file(c.path), c.problem);
  }
  std::ofstream(folder / "map.txt") << "# the clinic's export\npre_k1 = K1 pre\n";
  ColumnNames names;
  EXPECT_EQ(names.add_file((folder / "map.txt").string()), "");
  EXPECT_EQ(names.key_of("pre_k1"), "k1 pre");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace voran::series
