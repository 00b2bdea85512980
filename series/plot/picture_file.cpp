// picture_file: PNG and SVG bytes through cairo.
#include "series/plot/picture_file.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "series/plot/angle_histogram.h"
#include "series/plot/cairo_sink.h"
#include "series/plot/correction_scatter.h"
#include "series/plot/cumulative_chart.h"
#include "series/plot/double_angle_plot.h"

namespace voran::plot {

namespace {

// Draws with `draw` on a width x height picture and writes it to `out`.
void write_picture(Format format, int width, int height, std::FILE* out, const std::function<void(cairo_t*)>& draw) {
  CairoSink sink(out);
  cairo_surface_t* surface = nullptr;
  if (format == Format::png) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  } else {
    surface = cairo_svg_surface_create_for_stream(CairoSink::write, &sink, width, height);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  }
  cairo_t* cr = cairo_create(surface);
  std::string problem;
  try {
    draw(cr);
  } catch (const std::exception& e) {
    problem = e.what();
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (problem.empty() && status == CAIRO_STATUS_SUCCESS) {
    if (format == Format::png) {
      status = cairo_surface_write_to_png_stream(surface, CairoSink::write, &sink);
    } else {
      cairo_surface_finish(surface);
      status = cairo_surface_status(surface);
    }
  }
  cairo_surface_destroy(surface);
  if (problem.empty()) problem = sink.problem(status);
  if (!problem.empty()) throw std::runtime_error(problem);
}

}  // namespace

void write_double_angle(const DoubleAngleFigures& figures, Format format, std::FILE* out) {
  const PolarLayout layout = double_angle_layout(figures);
  write_picture(format, layout.width, layout.height, out,
                [&](cairo_t* cr) { draw_double_angle(cr, figures, layout); });
}

void write_cumulative(const CumulativeFigures& figures, Format format, std::FILE* out) {
  const BarLayout layout = cumulative_layout(figures);
  write_picture(format, layout.width, layout.height, out, [&](cairo_t* cr) { draw_cumulative(cr, figures, layout); });
}

void write_correction(const CorrectionFigures& figures, Format format, std::FILE* out) {
  const ScatterLayout layout = correction_layout(figures);
  write_picture(format, layout.width, layout.height, out, [&](cairo_t* cr) { draw_correction(cr, figures, layout); });
}

void write_angle_histogram(const AngleHistogramFigures& figures, Format format, std::FILE* out) {
  const BarLayout layout = angle_histogram_layout(figures);
  write_picture(format, layout.width, layout.height, out,
                [&](cairo_t* cr) { draw_angle_histogram(cr, figures, layout); });
}

}  // namespace voran::plot
