// series_pictures: the pictures of a series run, from the very figures its
// summaries hold (the same ones the JSON prints): for all cases and for each
// group, four double-angle plots and two cumulative charts, in each format
// asked for; with an outcome analysis, the double-angle plots of the pre-op
// and post-op refractive astigmatism and of the prediction error, the
// cumulative chart of the prediction error, and for each basis the
// TIA-against-SIA scatter and the angle of error's histogram, each where it
// has cases.
//
// Needs: series_run (the summaries), outcome_figures, the plot library,
// output_file.
#pragma once

#include <filesystem>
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

// Writes the pictures of all cases and of each group whose flag in
// `pictured` is set (every group when it is empty; see picture_groups) into
// `folder` (made when missing) and returns the files written, in order. A
// picture that cannot be written, or whose file is one of the run's inputs,
// is left as it was: with `problems`, a line naming the file and the reason
// is added there and the other pictures are still drawn; without,
// std::runtime_error is thrown with that line. A folder that cannot be made
// always throws.
std::vector<std::filesystem::path> write_series_pictures(const SeriesResult& result,
                                                         const std::filesystem::path& folder,
                                                         const std::vector<plot::Format>& formats,
                                                         const std::vector<bool>& pictured = {},
                                                         std::vector<std::string>* problems = nullptr);

}  // namespace voran::series
