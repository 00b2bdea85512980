// picture_file: PNG and SVG files through cairo.
#include "series/plot/picture_file.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "series/output/output_file.h"
#include "series/plot/angle_histogram.h"
#include "series/plot/correction_scatter.h"
#include "series/plot/cumulative_chart.h"
#include "series/plot/double_angle_plot.h"

namespace voran::plot {

namespace {

struct Sink {
  std::FILE* file = nullptr;
  int error = 0;  // the first errno of a failed write
};

cairo_status_t write_bytes(void* closure, const unsigned char* data, unsigned int length) {
  Sink& sink = *static_cast<Sink*>(closure);
  if (std::fwrite(data, 1, length, sink.file) != length) {
    if (sink.error == 0) sink.error = errno != 0 ? errno : EIO;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& reason) {
  throw std::runtime_error("cannot write " + path.string() + ": " + reason);
}

// Draws with `draw` on a width x height picture and writes it to `path`.
void write_picture(Format format, int width, int height, const std::filesystem::path& path,
                   const std::function<void(cairo_t*)>& draw) {
  series::OutputFile file(path);
  if (file.stream() == nullptr) fail(path, file.error());
  Sink sink;
  sink.file = file.stream();

  cairo_surface_t* surface = nullptr;
  if (format == Format::png) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  } else {
    surface = cairo_svg_surface_create_for_stream(write_bytes, &sink, width, height);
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
      status = cairo_surface_write_to_png_stream(surface, write_bytes, &sink);
    } else {
      cairo_surface_finish(surface);
      status = cairo_surface_status(surface);
    }
  }
  cairo_surface_destroy(surface);

  if (problem.empty() && status != CAIRO_STATUS_SUCCESS)
    problem = sink.error != 0 ? std::strerror(sink.error) : cairo_status_to_string(status);
  else if (problem.empty() && sink.error != 0)
    problem = std::strerror(sink.error);
  if (problem.empty() && !file.commit()) problem = file.error();
  if (!problem.empty()) fail(path, problem);  // the file is dropped, the target left as it was
}

}  // namespace

void write_double_angle(const DoubleAngleFigures& figures, Format format,
                        const std::filesystem::path& path) {
  const PolarLayout layout = double_angle_layout(figures);
  write_picture(format, layout.width, layout.height, path,
                [&](cairo_t* cr) { draw_double_angle(cr, figures, layout); });
}

void write_cumulative(const CumulativeFigures& figures, Format format,
                      const std::filesystem::path& path) {
  const BarLayout layout = cumulative_layout(figures);
  write_picture(format, layout.width, layout.height, path,
                [&](cairo_t* cr) { draw_cumulative(cr, figures, layout); });
}

void write_correction(const CorrectionFigures& figures, Format format, const std::filesystem::path& path) {
  const ScatterLayout layout = correction_layout(figures);
  write_picture(format, layout.width, layout.height, path,
                [&](cairo_t* cr) { draw_correction(cr, figures, layout); });
}

void write_angle_histogram(const AngleHistogramFigures& figures, Format format, const std::filesystem::path& path) {
  const BarLayout layout = angle_histogram_layout(figures);
  write_picture(format, layout.width, layout.height, path,
                [&](cairo_t* cr) { draw_angle_histogram(cr, figures, layout); });
}

}  // namespace voran::plot
