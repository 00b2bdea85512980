// picture_file: a picture drawn as the bytes of a PNG or an SVG file through
// cairo, into a stream handed over by the file's owner.
//
// Needs: double_angle_plot, cumulative_chart, correction_scatter,
// angle_histogram, file_names, cairo_sink.
#pragma once

#include <cstdio>

#include "series/plot/figures.h"
#include "series/plot/file_names.h"

namespace voran::plot {

// Throw std::runtime_error with the reason (the system's, for a write that
// failed) when the picture cannot be drawn or written; what was written to
// `out` is then to be dropped.
void write_double_angle(const DoubleAngleFigures& figures, Format format, std::FILE* out);
void write_cumulative(const CumulativeFigures& figures, Format format, std::FILE* out);
void write_correction(const CorrectionFigures& figures, Format format, std::FILE* out);
void write_angle_histogram(const AngleHistogramFigures& figures, Format format, std::FILE* out);

}  // namespace voran::plot
