#include "series/report/report_layout.h"

#include <algorithm>

namespace voran::report {

void ReportLayout::new_page(std::string kind) {
  pages_.push_back({std::move(kind), {}});
  y_ = frame_.top;
}

void ReportLayout::next_page() { new_page(pages_.empty() ? "report" : pages_.back().kind); }

bool ReportLayout::place(double height, std::function<void(cairo_t*, double top)> draw) {
  bool fresh = false;
  if (pages_.empty() || (height > room() + 1e-6 && y_ > frame_.top)) {
    next_page();
    fresh = true;
  }
  const double top = y_;
  pages_.back().blocks.push_back([draw = std::move(draw), top](cairo_t* cr) { draw(cr, top); });
  y_ += height;
  return fresh;
}

void ReportLayout::skip(double height) { y_ = std::min(y_ + height, frame_.bottom); }

}  // namespace voran::report
