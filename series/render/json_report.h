// json_report: every figure of a series run as one JSON document, in the
// shape docs/series.md describes (its "version" changes when the shape does).
//
// Needs: series_run (SeriesResult), json_writer, outcome_json.
#pragma once

#include <cstdio>
#include <string>

#include "series/engine/series_run.h"

namespace voran::series {

// The shape without an outcome analysis; with one each summary gains its
// "outcome" object and the document its "outcome_settings".
inline constexpr int json_format_version = 2;
inline constexpr int json_outcome_format_version = 3;

std::string json_report(const SeriesResult& result);

}  // namespace voran::series
