// comparison_collector: what --compare needs of each case, kept apart from
// the summaries: per group of the compared column (and for all cases) each
// quantity's moments and magnitudes (the rank tests need every value: 8
// bytes a case and quantity, kept per group only) and the pre-op to post-op
// change. Fed one case
// at a time in row order; nothing is kept when --compare is not given.
//
// Needs: summary, comparisons (ComparedGroup, Comparisons).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "series/core/comparisons.h"
#include "series/core/summary.h"

namespace voran::series {

class ComparisonCollector {
 public:
  // `value`: the case's cell of the compared column.
  void add(std::string_view value, const CaseVectors& c, const CaseMagnitudes& m);
  std::size_t groups() const { return groups_.size(); }
  // The tests and intervals; the collector is left empty.
  Comparisons take(const std::string& column);

 private:
  ComparedGroup all_;
  std::map<std::string, ComparedGroup, std::less<>> groups_;
};

}  // namespace voran::series
