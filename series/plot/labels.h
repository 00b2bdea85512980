// labels: every text a picture prints, from the figures as given.
//
// Needs: figures, geometry (the shown meridian), number_text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "series/plot/figures.h"

namespace voran::plot {

// "0.47 D @ 89°": the magnitude to 0.01 D, the meridian to the degree
// (a meridian that rounds to 180 is shown as 0).
std::string centroid_label(double magnitude, double meridian);

// A ring's distance: "0.25 D", "1.5 D", "2 D", as many decimals as the step has.
std::string ring_label(double dioptres, double step);
// The same without the unit, for an axis whose title names it: "0.25", "2".
std::string tick_label(double dioptres, double step);

// The quantity as the title names it.
std::string quantity_title(Quantity quantity);
std::string cumulative_title(CumulativeKind kind);
std::string correction_title(Basis basis);
std::string angle_histogram_title(Basis basis);

// "all cases · n = 1,234".
std::string group_line(const std::string& group, std::uint64_t n);

// 1234567 as "1,234,567".
std::string count_text(std::uint64_t n);

// A bar's value, percent to one decimal: "87.5".
std::string percent_label(double percent);

// The meridians of the right, top, left and bottom spokes; the wound-referred
// plot names its 0° spoke "wound".
std::array<std::string, 4> spoke_labels(Quantity quantity);

}  // namespace voran::plot
