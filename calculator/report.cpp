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

const std::string k_line = "     ###.##   ###";
const std::string classification_line = "     Sph= ###.#####   Cyl= ##.#####   Axis= ###   SE= ###.#####";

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
  literal_line("  Pre-op", 119);
  empty_line(120);
  formatted_line(k_line, {r.pre_k1, r.pre_axis1}, 121);
  formatted_line(k_line, {r.pre_k2, r.pre_axis2}, 122);
  empty_line(123);
  formatted_line(classification_line, {r.pre_sph, r.pre_cyl, r.pre_axis, r.pre_se}, 124);
  empty_line(125);
  literal_line("  Post-op", 126);
  empty_line(127);
  formatted_line(k_line, {r.post_k1, r.post_axis1}, 128);
  formatted_line(k_line, {r.post_k2, r.post_axis2}, 129);
  empty_line(130);
  formatted_line(classification_line, {r.post_sph, r.post_cyl, r.post_axis, r.post_se}, 131);
  empty_line(132);
  empty_line(132);
  literal_line(" " + std::string(64, '-'), 133);
  empty_line(134);
}

void print_change_report(const CaseResult& r) {
  formatted_line("  You have created     Sph ###.#####   Cyl ##.#####  at Axis ###",
                 {r.induced_sph, r.induced_cyl, r.shown_axis}, 191);
  empty_line(192);
}

void print_wound_report(const CaseResult& r) {
  formatted_line("  Operated from ### degree direction --", {r.wound_axis}, 198);
  empty_line(199);
  formatted_line("     With-the-Wound (WTW) you have created ###.#####", {r.wtw}, 200);
  empty_line(201);
  formatted_line("     Against-the-Wound (ATW) you have created ###.#####", {r.atw}, 202);
  empty_line(203);
  empty_line(203);
  empty_line(203);
  const std::string prompt = "   Press <Esc> to terminate the program, any other key to repeat";
  fit_text_on_line(prompt);
  print_text(prompt, 0);
  end_statement(204);
}

}  // namespace voran
