#include "calculator/report.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "calculator/statement.h"
#include "console/runtime/errors.h"
#include "console/screen/picture_format.h"
#include "console/screen/print.h"
#include "console/screen/text_cursor.h"

namespace voran {

namespace {

void empty_line(std::uint32_t step) {
  print_text(std::string(), 1);
  end_statement(step);
}

void literal_line(const std::string& text, std::uint32_t step) {
  fit_text_on_line(text);
  print_text(text, 0);
  print_text(std::string(), 1);
  end_statement(step);
}

void formatted_line(const std::string& picture, std::initializer_list<float> values, std::uint32_t step) {
  std::string output;
  std::int32_t position = 0;
  for (float value : values) position = format_picture(picture, value, position, output);
  if (error_pending()) {
    // Print what was built, without a line end, and let the check report the error.
    ErrorCode code = pending_error();
    clear_pending_error();
    print_text(output, 0);
    restore_pending_error(code);
  } else {
    print_text(output, 1);
  }
  end_statement(step);
}

}  // namespace

void print_readings_report(const CaseResult& r) {
  clear_screen(0, 0, 0);
  end_statement(117);
  empty_line(118);
  literal_line(report_text::pre_op, 119);
  empty_line(120);
  formatted_line(report_text::k_reading, {r.pre_k1, r.pre_axis1}, 121);
  formatted_line(report_text::k_reading, {r.pre_k2, r.pre_axis2}, 122);
  empty_line(123);
  formatted_line(report_text::classification, {r.pre_sph, r.pre_cyl, r.pre_axis, r.pre_se}, 124);
  empty_line(125);
  literal_line(report_text::post_op, 126);
  empty_line(127);
  formatted_line(report_text::k_reading, {r.post_k1, r.post_axis1}, 128);
  formatted_line(report_text::k_reading, {r.post_k2, r.post_axis2}, 129);
  empty_line(130);
  formatted_line(report_text::classification, {r.post_sph, r.post_cyl, r.post_axis, r.post_se}, 131);
  empty_line(132);
  empty_line(132);
  literal_line(report_text::separator, 133);
  empty_line(134);
}

void print_change_report(const CaseResult& r) {
  formatted_line(report_text::induced, {r.induced_sph, r.induced_cyl, r.shown_axis}, 191);
  empty_line(192);
}

void print_wound_report(const CaseResult& r) {
  formatted_line(report_text::wound_direction, {r.wound_axis}, 198);
  empty_line(199);
  formatted_line(report_text::with_the_wound, {r.wtw}, 200);
  empty_line(201);
  formatted_line(report_text::against_the_wound, {r.atw}, 202);
  empty_line(203);
  empty_line(203);
  empty_line(203);
  fit_text_on_line(report_text::exit_prompt);
  print_text(report_text::exit_prompt, 0);
  end_statement(204);
}

}  // namespace voran
