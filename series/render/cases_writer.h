// cases_writer: the per-case CSV of a series run, one row per used case: its
// source file and line, the readings and the report's results as the case
// log writes them, then the SIA and wound-referenced SIA (magnitude and
// meridian) and the four double-angle vectors; with an outcome analysis, the
// case's outcome figures after them. The run says whether it makes one
// before its first case (set_outcome), so the columns do not depend on which
// file comes first: a case of a file without outcome columns leaves those
// cells empty. The header is written with the first case, or at the end.
//
// Needs: calculator case_fields, series_case, outcome_cells, number_text,
// libcsv (quoting).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "series/core/series_case.h"

namespace voran::series {

class CasesWriter {
 public:
  explicit CasesWriter(std::FILE* out);
  ~CasesWriter();
  // Whether the table has the outcome columns; before the first case.
  void set_outcome(bool outcome) { outcome_ = outcome; }
  void write(const std::string& file, std::size_t line, const SeriesCase& c);
  // Writes what is buffered; false when the stream failed.
  bool finish();
  // The errno of the first failed write (0: none).
  int error() const { return error_; }

 private:
  void flush_buffer();
  void fail();
  std::FILE* out_;
  std::string buffer_;
  std::string quoted_name_;
  std::string last_name_;
  bool header_written_ = false;
  bool outcome_ = false;  // the header has the outcome columns
  bool failed_ = false;
  int error_ = 0;
};

// The header line, without its line end.
std::string cases_header(bool outcome = false);

}  // namespace voran::series
