#include "calculator/astigmatism.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace voran {

// Each step is evaluated with a 64-bit significand and rounded once on store;
// a long double of any other shape would change printed digits.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the computation needs the x87 80-bit extended format");

namespace {

using ext = long double;

// Narrowing helpers that name the rounding each step makes.
inline double dbl(ext v) { return static_cast<double>(v); }
inline float sgl(ext v) { return static_cast<float>(v); }

struct Classification {
  float cyl;
  float axis;
  float sph;
};

// K1 at A1 and K2 at A2: the cylinder is the non-negative difference, the axis
// the meridian of the larger K, the sphere the smaller K. Equal K values take
// the second branch (axis A1, sphere K2).
Classification classify(float k1, float a1, float k2, float a2) {
  if (ext{k2} - ext{k1} > 0) return {sgl(ext{k2} - ext{k1}), a2, k1};
  return {sgl(ext{k1} - ext{k2}), a1, k2};
}

}  // namespace

float reduce_degrees(long double x, int m) {
  // Ties to even in the round-to-nearest mode the program runs in, as the x87
  // integer store does. rint gives the integer nearbyint gives without saving
  // and restoring the floating-point environment around it (nearbyint's cost
  // outweighed the whole case); all it may do besides is raise the inexact
  // flag, whose trap stays masked in every thread of the program.
  const ext rounded = std::rint(x);
  // Degrees as the program meets them fit an int: through double the
  // conversion is exact and needs no change of the x87 control word.
  if (rounded > -0x1p31L && rounded < 0x1p31L)
    return static_cast<float>(static_cast<int>(static_cast<double>(rounded)) % m);
  std::int64_t whole = std::numeric_limits<std::int64_t>::min();
  // An integer in range converts exactly, in any mode.
  if (rounded >= -0x1p63L && rounded < 0x1p63L) whole = std::llrint(rounded);
  return static_cast<float>(whole % m);
}

void compute_case(const CaseReadings& in, CaseResult& r) {
  // Steps 81 to 93: working copies and the second meridians.
  r.wound_axis = in.entry_wound;
  r.pre_k1 = in.entry_pre_k1;
  r.pre_axis1 = in.entry_pre_axis1;
  r.pre_k2 = in.entry_pre_k2;
  r.pre_axis2 = reduce_degrees(ext{r.pre_axis1} + 90, 180);
  r.post_k1 = in.entry_post_k1;
  r.post_axis1 = in.entry_post_axis1;
  r.post_k2 = in.entry_post_k2;
  r.post_axis2 = reduce_degrees(ext{r.post_axis1} + 90, 180);

  // Steps 95 to 115: classification before and after the operation.
  const Classification pre = classify(r.pre_k1, r.pre_axis1, r.pre_k2, r.pre_axis2);
  r.pre_cyl = pre.cyl;
  r.pre_axis = pre.axis;
  r.pre_sph = pre.sph;
  r.pre_se = sgl((ext{r.pre_k1} + ext{r.pre_k2}) / 2);

  const Classification post = classify(r.post_k1, r.post_axis1, r.post_k2, r.post_axis2);
  r.post_cyl = post.cyl;
  r.post_axis = post.axis;
  r.post_sph = post.sph;
  r.post_se = sgl((ext{r.post_k1} + ext{r.post_k2}) / 2);

  // Steps 139 to 151: the negated pre-operative pair describes the opposite
  // astigmatism, so that adding cylinders subtracts the pre-operative one.
  // The report keeps reading the K values as entered.
  const float negated_k1 = -r.pre_k1;
  const float negated_k2 = -r.pre_k2;
  const Classification neg = classify(negated_k1, r.pre_axis1, negated_k2, r.pre_axis2);
  r.neg_pre_cyl = neg.cyl;
  r.neg_pre_axis = neg.axis;
  r.neg_pre_sph = neg.sph;

  // Steps 158 to 167: the cylinder with the smaller axis comes first.
  if (r.neg_pre_axis > r.post_axis) {
    r.c1 = r.post_cyl;
    r.a1 = r.post_axis;
    r.c2 = r.neg_pre_cyl;
    r.a2 = r.neg_pre_axis;
  } else {
    r.c1 = r.neg_pre_cyl;
    r.a1 = r.neg_pre_axis;
    r.c2 = r.post_cyl;
    r.a2 = r.post_axis;
  }

  // Step 171.
  r.axis_gap = sgl(ext{r.a2} - ext{r.a1});

  // Step 174: half-angle of the sum, principal arctangent without quadrant
  // correction.
  {
    const double g = dbl(((ext{r.axis_gap} + ext{r.axis_gap}) * ext{pi_value}) / 180);
    const double n = dbl(ext{std::sin(g)} * ext{r.c2});
    const ext d = ext{std::cos(g)} * ext{r.c2} + ext{r.c1};
    r.theta = sgl(ext{std::atan(dbl(ext{n} / d))} / 2);
  }
  // Step 175: two zero cylinders leave the angle undefined.
  if (r.c1 == 0 && r.c2 == 0) r.theta = 0;

  // Step 178: c1 sin^2(theta) + c2 sin^2(gap - theta).
  {
    const double h = dbl((ext{r.axis_gap} * ext{pi_value}) / 180 - ext{r.theta});
    const double t = dbl(ext{r.theta});
    // Each sine once: the same argument gives the same value.
    const double sin_t = std::sin(t);
    const double sin_h = std::sin(h);
    const double p1 = dbl(ext{dbl(ext{sin_t} * ext{r.c1})} * ext{sin_t});
    const double p2 = dbl(ext{sin_h} * ext{r.c2});
    r.sphere_shift = sgl(ext{sin_h} * ext{p2} + ext{p1});
  }

  // Step 181.
  r.induced_cyl = sgl((ext{r.c1} + ext{r.c2}) - (ext{r.sphere_shift} + ext{r.sphere_shift}));

  // Step 184: left to right; the 1800 keeps the dividend positive.
  r.induced_axis = reduce_degrees(ext{r.a1} + (ext{r.theta} * 180) / ext{pi_value} + 1800, 180);
  // Step 185.
  r.shown_axis = reduce_degrees(ext{r.induced_axis} + 90, 180);
  // Step 186: after the shown axis on purpose; only the wound values see it.
  if (std::floor(dbl(ext{r.induced_cyl} * 1000)) == 0) r.induced_axis = 0;

  // Step 189.
  r.induced_sph = sgl((ext{r.post_sph} + ext{r.neg_pre_sph}) + ext{r.sphere_shift});

  // Steps 195 and 196: the change of power in the wound meridian and across it.
  const double x = dbl(((ext{r.wound_axis} - ext{r.induced_axis}) * ext{pi_value}) / 180);
  const double cos_x = std::cos(x);
  const double sin_x = std::sin(x);
  r.wtw = sgl(ext{cos_x} * ext{dbl(ext{cos_x} * ext{r.induced_cyl})} + ext{r.induced_sph});
  r.atw = sgl(ext{sin_x} * ext{dbl(ext{sin_x} * ext{r.induced_cyl})} + ext{r.induced_sph});
}

}  // namespace voran
