// What a file is, from its bytes and never its name: text goes to the text
// reader in whatever encoding; workbooks to their readers; anything else is
// named for what it is.
#include "series/input/file_kind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "series/input/made_archives.h"

namespace voran::series {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string fixture(const std::string& name) {
  const char* dir = std::getenv("VORAN_SOURCE_DIR");
  return std::string(dir != nullptr ? dir : ".") + "/tests/series/input/workbooks/" + name;
}

TEST(FileKind, FromTheFirstBytes) {
  using namespace std::string_literals;
  const std::string ods_mimetype = "application/vnd.oasis.opendocument.spreadsheet";
  struct Case {
    const char* name;
    std::string bytes;
    FileKind kind;
    const char* what;
  };
  const Case cases[] = {
      {"UTF-8 CSV", "pre_k1,pre_axis1\n42.94,6\n", FileKind::text, ""},
      {"UTF-8 with its mark", "\xEF\xBB\xBFpre_k1;Achse\n", FileKind::text, ""},
      {"UTF-16", "\xFF\xFEp\0r\0e\0"s, FileKind::text, ""},
      {"Windows-1252", "K1;Achse pr\xE4op\n", FileKind::text, ""},
      {"empty", "", FileKind::text, ""},
      {"the committed .xlsx", read_file(fixture("clinic.xlsx")), FileKind::xlsx, ""},
      {"the committed .ods", read_file(fixture("clinic.ods")), FileKind::ods, ""},
      {"the committed .xls", read_file(fixture("clinic.xls")), FileKind::xls, ""},
      {"a PDF", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", FileKind::other, "a PDF document"},
      {"gzip", "\x1F\x8B\x08\0\0\0\0\0"s, FileKind::other, "a gzip-compressed file"},
      {"PNG", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, FileKind::other, "a PNG picture"},
      {"JPEG", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, FileKind::other, "a JPEG picture"},
      {"TIFF", "MM\0*\0\0\0\x08"s, FileKind::other, "a TIFF picture"},
      {"a CSV that begins like TIFF's letters", "MM,N\n1,2\n", FileKind::text, ""},
      {"WebP", "RIFF\x10\0\0\0WEBPVP8 "s, FileKind::other, "a WebP picture"},
      {"shorter than a WebP's start", "RIFF\x03$", FileKind::text, ""},
      {"HTML saved as .xls", "\xEF\xBB\xBF\r\n<!DOCTYPE HTML PUBLIC>", FileKind::other,
       "an HTML page (some programs save a table as one under an .xls name: open it in a spreadsheet program and "
       "save it as .xlsx or CSV)"},
      {"a zip without a workbook", testing::zip_of({{"notes.txt", "K1"}}), FileKind::other,
       "a zip archive without a workbook"},
      {"an empty zip", "PK\x05\x06" + std::string(18, '\0'), FileKind::other, "a zip archive without a workbook"},
      {"a word-processor document", testing::zip_of({{"word/document.xml", "<w/>"}}), FileKind::other,
       "a word-processor document (.docx)"},
      {"an OpenDocument text",
       testing::zip_of({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}}),
       FileKind::other, "an OpenDocument file that is no spreadsheet (application/vnd.oasis.opendocument.text)"},
      {"a binary workbook", testing::zip_of({{"xl/workbook.bin", "x"}}), FileKind::other,
       "a binary workbook (.xlsb), which this program does not read: save it as .xlsx"},
      {"an .ods by its mimetype alone", testing::zip_of({{"mimetype", ods_mimetype}}), FileKind::ods, ""},
      {"an .xlsx by its workbook part alone", testing::zip_of({{"xl/workbook.xml", "<workbook/>"}}), FileKind::xlsx,
       ""},
      {"a zip cut short", testing::zip_of({{"xl/workbook.xml", "<workbook/>"}}).substr(0, 40), FileKind::other,
       "a damaged zip archive (Not a zip archive)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileKindFound found = file_kind_of(c.bytes);
    EXPECT_EQ(found.kind, c.kind);
    EXPECT_EQ(found.what, c.what);
    EXPECT_EQ(needs_whole_file(c.bytes.substr(0, file_kind_prefix)),
              c.kind == FileKind::xlsx || c.kind == FileKind::ods || c.kind == FileKind::xls ||
                  c.bytes.rfind("PK", 0) == 0);

    // The same from a file, whose offset stays where it was.
    const std::string path = std::string(::testing::TempDir()) + "file_kind_test.csv";
    std::ofstream(path, std::ios::binary) << c.bytes;
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    lseek(fd, 3, SEEK_SET);
    const FileKindFound from_file = file_kind_of(fd);
    EXPECT_EQ(from_file.kind, c.kind);
    EXPECT_EQ(from_file.what, c.what);
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 3);
    close(fd);
    std::remove(path.c_str());
  }
}

// A pipe cannot be looked into without taking its bytes: text, for the
// text reader (whose caller asks needs_whole_file of what it reads).
TEST(FileKind, APipeIsReadAsText) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "PK\x03\x04", 4), 4);
  EXPECT_EQ(file_kind_of(ends[0]).kind, FileKind::text);
  char back[4];
  EXPECT_EQ(read(ends[0], back, 4), 4);
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace voran::series
