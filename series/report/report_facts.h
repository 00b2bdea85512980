// report_facts: what a report says about its own making, beside the run's
// figures: when, by which program, from which files, and which groups have
// pictures.
//
// Needs: paper.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "series/report/paper.h"

namespace voran::report {

inline constexpr const char* report_title = "Surgically induced astigmatism \u2014 series report";

struct ReportFacts {
  Paper paper = Paper::a4;
  std::string made;     // local date and time, e.g. "2026-12-16 09:26:53 +01:00"
  std::string program;  // name and version, e.g. "voran-series 1.0"
  std::vector<std::string> group_by;
  // One per file of the run, in its order: the SHA-256 of the bytes the
  // run read from it, as 64 hex digits.
  std::vector<std::string> sha256;
  // One per group of the run (see picture_groups), and the limit that chose them.
  std::vector<bool> pictured;
  std::size_t plot_groups = 0;
};

}  // namespace voran::report
