#include "series/plot/picture_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "picture_probe.h"

namespace voran::plot {
namespace {

// A picture drawn into a stream that cannot take it names the system's
// reason, in either format (cairo itself only knows that a write failed).
TEST(PictureFile, AStreamThatFailsIsAnErrorWithItsReason) {
  CumulativeFigures figures;
  figures.group = "all cases";
  figures.bars = {{"SIA", {}}};
  for (Format format : {Format::png, Format::svg}) {
    SCOPED_TRACE(std::string(extension(format)));
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);  // each write reaches the device
    try {
      write_cumulative(figures, format, full);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "No space left on device");
    }
    std::fclose(full);
  }
}

TEST(PictureFile, APictureIsWrittenWholeIntoItsStream) {
  const auto path = test::fresh_folder("whole") / "all-sia-cumulative.png";
  CumulativeFigures figures;
  figures.kind = CumulativeKind::sia;
  figures.group = "all cases";
  figures.n = 1;
  figures.bars = {{"SIA", {100, 100, 100, 100, 100, 100, 100, 100}}};
  write_cumulative(figures, Format::png, test::OutFile(path));
  const test::PngProbe png(path);
  EXPECT_TRUE(png.ok());
  EXPECT_GT(png.width(), 0);
}

}  // namespace
}  // namespace voran::plot
