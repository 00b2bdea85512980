// Every committed file that a generator in tools/ makes is still what the
// generator makes: a hand edit, or a generator changed without regenerating,
// shows here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace voran {
namespace {

std::string source_dir() {
  const char* dir = std::getenv("VORAN_SOURCE_DIR");
  return dir != nullptr ? dir : ".";
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The command's standard output; its exit status in status.
std::string run(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

struct Generator {
  const char* tool;
  const char* output;  // committed, relative to the repository root
  bool to_file;        // the tool takes the file to write; otherwise it prints
};

class GeneratedFile : public ::testing::TestWithParam<Generator> {};

TEST_P(GeneratedFile, MatchesItsGenerator) {
  const Generator& generator = GetParam();
  const std::string committed = read_file(source_dir() + "/" + generator.output);
  ASSERT_FALSE(committed.empty()) << generator.output;

  // The tools run from the repository root, as their usage says.
  const std::string command = "cd '" + source_dir() + "' && python3 " + generator.tool;
  int status = 0;
  std::string made;
  if (generator.to_file) {
    std::string name = generator.output;
    for (char& c : name) c = c == '/' ? '_' : c;
    const std::string path = std::string(::testing::TempDir()) + "generated_" + name;
    std::remove(path.c_str());
    run(command + " '" + path + "'", status);
    made = read_file(path);
    std::remove(path.c_str());
  } else {
    made = run(command, status);
  }
  ASSERT_EQ(status, 0) << generator.tool << " failed";
  EXPECT_TRUE(made == committed) << generator.output << " was edited by hand or " << generator.tool
                                 << " changed: regenerate it";
}

INSTANTIATE_TEST_SUITE_P(
    Tools, GeneratedFile,
    ::testing::Values(Generator{"tools/gen_code_page.py", "console/runtime/code_page.cpp", false},
                      Generator{"tools/gen_glyphs.py", "console/screen/glyph_data.cpp", false},
                      Generator{"tools/gen_key_translation_table.py", "console/input/key_translation_table.cpp", false},
                      Generator{"tools/gen_dead_keys.py", "console/input/dead_keys.cpp", false},
                      Generator{"tools/gen_window_icon.py", "console/frame/window_icon_data.cpp", true},
                      Generator{"tools/gen_sample_series.py", "docs/sample_series.csv", true},
                      Generator{"tools/gen_sample_outcomes.py", "docs/sample_outcomes.csv", true}),
    [](const ::testing::TestParamInfo<Generator>& info) {
      std::string name = info.param.tool;
      name = name.substr(name.find("gen_") + 4);
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace voran
