#include "series/plot/picture_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "picture_probe.h"

namespace voran::plot {
namespace {

// A picture that cannot be written names the file and the reason, and
// leaves nothing behind.
TEST(PictureFile, AFileThatCannotBeWrittenIsAnErrorWithItsReason) {
  const auto folder = test::fresh_folder("unwritable");
  std::filesystem::create_directory(folder / "taken.png");  // a folder where the file goes
  CumulativeFigures figures;
  figures.group = "all cases";
  figures.bars = {{"SIA", {}}};
  struct Row {
    std::filesystem::path path;
    const char* reason;
  };
  for (const Row& row : {Row{folder / "missing" / "all-sia-cumulative.png", "No such file or directory"},
                         Row{folder / "missing" / "all-sia-cumulative.svg", "No such file or directory"},
                         Row{folder / "taken.png", "Is a directory"}}) {
    for (Format format : {Format::png, Format::svg}) {
      try {
        write_cumulative(figures, format, row.path);
        ADD_FAILURE() << "no error for " << row.path;
      } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(row.path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(row.reason), std::string::npos) << message;
      }
    }
  }
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) entries += 1, (void)entry;
  EXPECT_EQ(entries, 1) << "only the folder that was there";
}

TEST(PictureFile, AWrittenPictureReplacesAnOldOneWhole) {
  const auto path = test::fresh_folder("replace") / "all-sia-cumulative.png";
  CumulativeFigures figures;
  figures.kind = CumulativeKind::sia;
  figures.group = "all cases";
  figures.n = 1;
  figures.bars = {{"SIA", {100, 100, 100, 100, 100, 100, 100, 100}}};
  { std::FILE* old = std::fopen(path.c_str(), "w"); std::fputs("old", old); std::fclose(old); }
  write_cumulative(figures, Format::png, path);
  const test::PngProbe png(path);
  EXPECT_TRUE(png.ok());
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) entries += 1, (void)entry;
  EXPECT_EQ(entries, 1) << "no temporary file left beside it";
}

}  // namespace
}  // namespace voran::plot
