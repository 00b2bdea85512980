#include "series/report/picture_pages.h"

#include <algorithm>
#include <functional>
#include <string>

#include "series/plot/series_pictures.h"
#include "series/plot/cumulative_chart.h"
#include "series/plot/double_angle_plot.h"

namespace voran::report {

namespace {

constexpr double slot_gap = 14;  // points between the two pictures of a page

void add_group(ReportLayout& layout, const series::Summary& summary, const std::string& title) {
  layout.new_page("pictures: " + title);
  const PageFrame frame = layout.frame();
  const double slot_height = frame.text_height() / 2;
  int slot = 0;
  // Each picture takes half the text area: two to a page, a new page after each pair.
  auto place = [&](std::function<void(cairo_t*, int)> draw) {
    if (slot == 2) {
      layout.new_page("pictures: " + title);
      slot = 0;
    }
    const int here = slot++;
    layout.place(slot_height, [draw = std::move(draw), here](cairo_t* cr, double) { draw(cr, here); });
  };
  const series::Summary* s = &summary;
  for (plot::Quantity quantity :
       {plot::Quantity::preop, plot::Quantity::sia, plot::Quantity::wound_sia, plot::Quantity::postop}) {
    place([=](cairo_t* cr, int at) {
      const series::VectorSummary& v = quantity == plot::Quantity::preop  ? s->pre
                                       : quantity == plot::Quantity::sia  ? s->sia
                                       : quantity == plot::Quantity::wound_sia ? s->wound_sia
                                                                               : s->post;
      std::vector<plot::Point> cases;
      const plot::DoubleAngleFigures figures = series::double_angle_figures(v, quantity, title, cases);
      const plot::PolarLayout picture = plot::double_angle_layout(figures);
      draw_placed(cr, picture_placement(frame, at, picture.width, picture.height), picture.width, picture.height,
                  [&](cairo_t* c) { plot::draw_double_angle(c, figures, picture); });
    });
  }
  for (plot::CumulativeKind kind : {plot::CumulativeKind::astigmatism, plot::CumulativeKind::sia}) {
    place([=](cairo_t* cr, int at) {
      const plot::CumulativeFigures figures = series::cumulative_figures(*s, kind, title);
      const plot::BarLayout picture = plot::cumulative_layout(figures);
      draw_placed(cr, picture_placement(frame, at, picture.width, picture.height), picture.width, picture.height,
                  [&](cairo_t* c) { plot::draw_cumulative(c, figures, picture); });
    });
  }
}

}  // namespace

void draw_placed(cairo_t* cr, const Placement& at, double width, double height,
                 const std::function<void(cairo_t*)>& draw) {
  cairo_save(cr);
  cairo_rectangle(cr, at.x, at.y, width * at.scale, height * at.scale);
  cairo_clip(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_scale(cr, at.scale, at.scale);
  draw(cr);
  cairo_restore(cr);
}

Placement picture_placement(const PageFrame& frame, int slot, double width, double height) {
  return picture_placement_at(frame, frame.top + slot * (frame.text_height() / 2 + slot_gap / 2), width, height);
}

Placement picture_placement_at(const PageFrame& frame, double box_top, double width, double height) {
  const double box_height = frame.text_height() / 2 - slot_gap / 2;
  Placement at;
  at.scale = std::min(frame.text_width() / width, box_height / height);
  at.x = frame.left + (frame.text_width() - width * at.scale) / 2;
  at.y = box_top + (box_height - height * at.scale) / 2;
  return at;
}

void add_picture_pages(ReportLayout& layout, const series::SeriesResult& result, const std::vector<bool>& pictured) {
  add_group(layout, result.all, "all cases");
  for (std::size_t i = 0; i < result.groups.size(); ++i)
    if (i >= pictured.size() || pictured[i]) add_group(layout, result.groups[i].summary, series::group_title(result.groups[i]));
}

}  // namespace voran::report
