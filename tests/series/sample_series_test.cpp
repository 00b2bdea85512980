// The committed sample series through the whole program, against the JSON it
// gave when it was committed: any change to reading, computing, summing or
// printing that moves a single digit shows here. The expectation is updated
// only with a reason that explains each changed figure.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace voran::series {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SampleSeries, JsonIsByteForByteTheCommittedOne) {
  const fs::path source = std::getenv("VORAN_SOURCE_DIR");
  const fs::path program = fs::path(std::getenv("VORAN_BUILD_DIR")) / "voran-series";
  const fs::path out = fs::temp_directory_path() / ("sample_series_" + std::to_string(::getpid()) + ".json");
  // From the source folder, so that the file name in the JSON is the
  // relative one the expectation holds.
  const std::string line = "cd '" + source.string() + "' && '" + program.string() +
                           "' --group-by incision --polygon --json '" + out.string() +
                           "' docs/sample_series.csv >/dev/null";
  const int status = std::system(line.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line;
  const std::string json = read(out);
  fs::remove(out);
  EXPECT_EQ(json, read(source / "tests/series/sample_series.json"));
}

}  // namespace
}  // namespace voran::series
