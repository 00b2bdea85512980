// astigmatism: the vector computation of one case, from the seven readings to
// the induced change and its values with and against the wound.
//
// Every step is evaluated in x87 extended precision and rounded once to single
// precision when it is stored; arguments of sin, cos, atan and floor are
// rounded to double first. Degrees and radians are converted with pi_value,
// never a more precise pi: printed digits depend on it.
//
// Needs: nothing but the C++ library.
#pragma once

#include <bit>
#include <cstdint>

namespace voran {

// The single-precision value of 3.141593 (one unit in the last place above the
// float nearest to pi).
inline constexpr float pi_value = std::bit_cast<float>(std::uint32_t{0x40490FDC});

// x rounded to the nearest 64-bit integer (ties to even; out of range or NaN
// gives the most negative one), then the truncating remainder by m, which keeps
// the sign of the dividend. Used with m = 90, 180 and 360.
float reduce_degrees(long double x, int m);

// The seven readings as the dialogue accepted them (axes and wound reduced).
struct CaseReadings {
  float entry_pre_k1 = 0;
  float entry_pre_axis1 = 0;
  float entry_pre_k2 = 0;
  float entry_post_k1 = 0;
  float entry_post_axis1 = 0;
  float entry_post_k2 = 0;
  float entry_wound = 0;
};

// Every quantity of one case, in the order in which it is set. pre_k1 and
// pre_k2 hold the readings as entered (the report prints them); the negated
// working pair only feeds the neg_pre_* classification.
struct CaseResult {
  float wound_axis = 0;
  float pre_k1 = 0, pre_axis1 = 0, pre_k2 = 0, pre_axis2 = 0;
  float post_k1 = 0, post_axis1 = 0, post_k2 = 0, post_axis2 = 0;
  float pre_cyl = 0, pre_axis = 0, pre_sph = 0, pre_se = 0;
  float post_cyl = 0, post_axis = 0, post_sph = 0, post_se = 0;
  float neg_pre_cyl = 0, neg_pre_axis = 0, neg_pre_sph = 0;
  float c1 = 0, a1 = 0, c2 = 0, a2 = 0;
  float axis_gap = 0;
  float theta = 0;         // radians
  float sphere_shift = 0;
  float induced_cyl = 0;   // printed with its sign, may be negative
  float induced_axis = 0;  // 0 to 179; reset to 0 for a cylinder in [0, 0.001)
  float shown_axis = 0;    // induced_axis turned by 90 degrees, as printed
  float induced_sph = 0;
  float wtw = 0;           // change of power in the wound meridian
  float atw = 0;           // change of power at right angles to it
};

// Computes every quantity of the case. Never fails: floating-point exceptions
// stay masked, so a degenerate case gives infinities or NaNs, never a trap.
void compute_case(const CaseReadings& readings, CaseResult& result);

}  // namespace voran
