#include "calculator/case_fields.h"

#include <charconv>

namespace voran {

std::array<float, 7> reading_values(const CaseReadings& r) {
  return {r.entry_pre_k1, r.entry_pre_axis1, r.entry_pre_k2, r.entry_post_k1,
          r.entry_post_axis1, r.entry_post_k2, r.entry_wound};
}

std::array<float, 13> result_values(const CaseResult& r) {
  return {r.pre_sph, r.pre_cyl, r.pre_axis, r.pre_se, r.post_sph, r.post_cyl, r.post_axis,
          r.post_se, r.induced_sph, r.induced_cyl, r.shown_axis, r.wtw, r.atw};
}

void append_float(std::string& out, float value) {
  char buffer[32];
  // Without a format argument to_chars gives the shortest text that reads
  // back to the same float.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error;  // 32 bytes hold any float
  out.append(buffer, end);
}

void append_case_values(std::string& out, const CaseReadings& readings, const CaseResult& result) {
  bool first = true;
  for (float value : reading_values(readings)) {
    if (!first) out += ',';
    first = false;
    append_float(out, value);
  }
  for (float value : result_values(result)) {
    out += ',';
    append_float(out, value);
  }
}

}  // namespace voran
