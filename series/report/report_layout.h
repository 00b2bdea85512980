// report_layout: the report as a list of pages, each a list of things to
// draw. Sections add blocks of known height from the top of the text area
// down; a block that does not fit starts a new page. Nothing is drawn while
// the pages are laid out, so that the page count is known when the footers
// ("3 of 12") are drawn. Sections are added in order by the report (and may
// be added to it by any further section).
//
// Needs: paper, cairo.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "series/report/paper.h"

namespace voran::report {

using DrawBlock = std::function<void(cairo_t*)>;

struct ReportPage {
  std::string kind;  // what the page shows, e.g. "summary", "pictures: all cases"
  std::vector<DrawBlock> blocks;
};

class ReportLayout {
 public:
  // measure: a context of the surface the report is drawn on, for text widths.
  ReportLayout(cairo_t* measure, const PageFrame& frame) : measure_(measure), frame_(frame) {}

  cairo_t* measure() const { return measure_; }
  const PageFrame& frame() const { return frame_; }
  // Where the next block goes, and the room below it on the page.
  double y() const { return y_; }
  double room() const { return frame_.bottom - y_; }

  void new_page(std::string kind);
  // A new page of the same kind as the last.
  void next_page();
  // Places a block `height` points tall at the current position, first on a
  // new page of the same kind when there is no room; draw gets its top.
  // Returns true when the block started a new page.
  bool place(double height, std::function<void(cairo_t*, double top)> draw);
  // Leaves space, up to the bottom of the page.
  void skip(double height);

  const std::vector<ReportPage>& pages() const { return pages_; }

 private:
  cairo_t* measure_;
  PageFrame frame_;
  std::vector<ReportPage> pages_;
  double y_ = 0;
};

}  // namespace voran::report
