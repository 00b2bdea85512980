// picture_file: a picture drawn into a PNG or an SVG file through cairo. The
// file appears whole or not at all: it is written beside its final name and
// renamed into place.
//
// Needs: double_angle_plot, cumulative_chart, correction_scatter,
// angle_histogram, file_names, output_file, cairo.
#pragma once

#include <filesystem>

#include "series/plot/figures.h"
#include "series/plot/file_names.h"

namespace voran::plot {

// Throw std::runtime_error naming the file and the system's reason when the
// file cannot be written.
void write_double_angle(const DoubleAngleFigures& figures, Format format,
                        const std::filesystem::path& path);
void write_cumulative(const CumulativeFigures& figures, Format format,
                      const std::filesystem::path& path);
void write_correction(const CorrectionFigures& figures, Format format, const std::filesystem::path& path);
void write_angle_histogram(const AngleHistogramFigures& figures, Format format, const std::filesystem::path& path);

}  // namespace voran::plot
