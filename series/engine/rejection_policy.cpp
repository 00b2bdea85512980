#include "series/engine/rejection_policy.h"

#include <algorithm>
#include <string_view>

namespace voran::series {

std::string swallowed_lines(const QuoteSpan& quote) {
  const std::string open = std::to_string(quote.open), close = std::to_string(quote.close);
  return "lines " + open + "-" + close + " read as one cell: a quote opened on line " + open +
         (quote.closed ? " closes on line " + close : " is still open on line " + close + ", past 1 MB");
}

void RejectionPolicy::count_by_reason(const std::string& column, const std::string& reason) {
  const std::string_view kind = std::string_view(reason).substr(0, reason.find(':'));
  auto& counts = result_.rejections_by_reason;
  auto counted = std::find_if(counts.begin(), counts.end(),
                              [&](const RejectionCount& c) { return c.column == column && c.reason == kind; });
  if (counted == counts.end()) counted = counts.insert(counted, {column, std::string(kind), 0});
  ++counted->rows;
}

bool RejectionPolicy::reject(FileCounts& counts, const std::string& file, std::size_t line, std::string column,
                             std::string reason, const QuoteSpan& quote, std::string& message) {
  if (quote) {
    message = file + ": " + swallowed_lines(quote);
    return false;
  }
  ++counts.rejected;
  ++result_.rejected;
  count_by_reason(column, reason);
  Rejection rejection{file, line, std::move(column), std::move(reason)};
  if (told_) told_(rejection);
  if (result_.rejections.size() < max_listed_rejections) result_.rejections.push_back(std::move(rejection));
  else result_.rejections_cut = true;
  return true;
}

}  // namespace voran::series
