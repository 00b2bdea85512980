// case_fields: one case as the case log writes it: the column names and the
// values, each in the shortest text that reads back as the same single
// precision value bit for bit. Shared by the calculator's case log and the
// series tool's per-case output, so that both write a case the same way.
//
// Needs: astigmatism (CaseReadings, CaseResult).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calculator/astigmatism.h"

namespace voran {

// The seven readings, in the order the form asks for them.
inline constexpr std::array<std::string_view, 7> reading_columns{
    "pre_k1", "pre_axis1", "pre_k2", "post_k1", "post_axis1", "post_k2", "wound"};

// The report's results; induced_axis is the axis the report prints.
inline constexpr std::array<std::string_view, 13> result_columns{
    "pre_sph", "pre_cyl", "pre_axis", "pre_se", "post_sph", "post_cyl", "post_axis",
    "post_se", "induced_sph", "induced_cyl", "induced_axis", "wtw", "atw"};

// The readings' values in column order.
std::array<float, 7> reading_values(const CaseReadings& readings);

// The results' values in column order.
std::array<float, 13> result_values(const CaseResult& result);

// Appends value in its shortest round-trip text ("43.25", "100", "-0.25252").
void append_float(std::string& out, float value);

// Appends the twenty values, readings then results, separated by commas.
void append_case_values(std::string& out, const CaseReadings& readings, const CaseResult& result);

}  // namespace voran
