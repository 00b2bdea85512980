// json_report: every figure of a series run as one JSON document, in the
// shape docs/series.md describes (its "version" changes when the shape does).
//
// Needs: series_run (SeriesResult).
#pragma once

#include <cstdio>
#include <string>

#include "series/series_run.h"

namespace voran::series {

inline constexpr int json_format_version = 2;

std::string json_report(const SeriesResult& result);

}  // namespace voran::series
