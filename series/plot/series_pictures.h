// series_pictures: the pictures of a series run, from the very figures its
// summaries hold (the same ones the JSON prints): for all cases and for each
// group, four double-angle plots and two cumulative charts, in each format
// asked for; with an outcome analysis, the double-angle plots of the pre-op
// and post-op refractive astigmatism and of the prediction error, the
// cumulative chart of the prediction error, and for each basis the
// TIA-against-SIA scatter and the angle of error's histogram, each where it
// has cases.
//
// Needs: series_run (the summaries), outcome_figures, picture_file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "series/plot/figures.h"
#include "series/plot/file_names.h"
#include "series/engine/series_run.h"

namespace voran::series {

// The plot's view of one quantity's summary. `cases` receives the points the
// figures refer to and must outlive them.
plot::DoubleAngleFigures double_angle_figures(const VectorSummary& summary, plot::Quantity quantity,
                                              const std::string& group, std::vector<plot::Point>& cases);

// Pre-op against post-op, and the SIA magnitude.
plot::CumulativeFigures cumulative_figures(const Summary& summary, plot::CumulativeKind kind,
                                           const std::string& group);

// The prediction error's cumulative chart.
plot::CumulativeFigures prediction_error_figures(const OutcomeSummary& outcome, const std::string& group);

// The title's name of a group: "all cases", or "COLUMN = VALUE".
std::string group_title(const GroupSummary& group);

// Where the pictures go, kept by the caller, who names them in messages:
// open gives the stream to write the picture of that file name into, close
// says its bytes are complete, failed that they cannot be (with the
// reason). Each throws std::runtime_error with the line to tell when the
// file cannot be had; failed always does.
class PictureFiles {
 public:
  virtual ~PictureFiles() = default;
  virtual std::FILE* open(const std::string& name) = 0;
  virtual void close(std::FILE* stream) = 0;
  [[noreturn]] virtual void failed(std::FILE* stream, const std::string& reason) = 0;
};

// Draws the pictures of all cases and of each group whose flag in
// `pictured` is set (every group when it is empty; see picture_groups)
// into `files`, in order, up to the first that cannot be drawn or written.
void write_series_pictures(const SeriesResult& result, const std::vector<plot::Format>& formats,
                           const std::vector<bool>& pictured, PictureFiles& files);

}  // namespace voran::series
