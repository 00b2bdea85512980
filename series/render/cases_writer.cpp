#include "series/render/cases_writer.h"

#include <csv.h>

#include <cerrno>

#include "calculator/case_fields.h"
#include "series/core/number_text.h"
#include "series/render/outcome_cells.h"

namespace voran::series {

namespace {

constexpr const char* derived_columns[] = {"sia",         "sia_meridian", "wound_sia", "wound_sia_meridian",
                                           "pre_x",       "pre_y",        "sia_x",     "sia_y",
                                           "wound_sia_x", "wound_sia_y",  "post_x",    "post_y"};

}  // namespace

std::string cases_header(bool outcome) {
  std::string header = "file,line";
  for (auto name : reading_columns) (header += ',') += name;
  for (auto name : result_columns) (header += ',') += name;
  for (auto name : derived_columns) (header += ',') += name;
  if (outcome) header += outcome_cells_header();
  return header;
}

CasesWriter::CasesWriter(std::FILE* out) : out_(out) {}

CasesWriter::~CasesWriter() { flush_buffer(); }

void CasesWriter::write(const std::string& file, std::size_t line, const SeriesCase& c) {
  if (!header_written_) {
    header_written_ = true;
    buffer_ += cases_header(outcome_) + "\n";
  }
  if (file != last_name_) {
    last_name_ = file;
    quoted_name_.assign(file.size() * 2 + 2, '\0');
    quoted_name_.resize(csv_write(quoted_name_.data(), quoted_name_.size(), file.data(), file.size()));
  }
  buffer_ += quoted_name_;
  buffer_ += ',';
  buffer_ += std::to_string(line);
  buffer_ += ',';
  append_case_values(buffer_, c.readings, c.result);
  const CaseVectors& v = c.vectors;
  const double values[] = {magnitude_of(v.sia), meridian_of(v.sia), magnitude_of(v.wound_sia),
                           meridian_of(v.wound_sia), v.pre.x, v.pre.y, v.sia.x, v.sia.y,
                           v.wound_sia.x, v.wound_sia.y, v.post.x, v.post.y};
  for (double value : values) {
    buffer_ += ',';
    append_shortest(buffer_, value);
  }
  // A file without outcome columns leaves them empty.
  if (outcome_) append_outcome_cells(buffer_, c.outcome);
  buffer_ += '\n';
  if (buffer_.size() > (1 << 20)) flush_buffer();
}

void CasesWriter::fail() {
  if (!failed_) error_ = errno != 0 ? errno : EIO;
  failed_ = true;
}

void CasesWriter::flush_buffer() {
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) fail();
  buffer_.clear();
}

bool CasesWriter::finish() {
  if (!header_written_) {
    header_written_ = true;
    buffer_ += cases_header(outcome_) + "\n";
  }
  flush_buffer();
  if (std::fflush(out_) != 0) fail();
  return !failed_;
}

}  // namespace voran::series
