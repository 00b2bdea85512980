#include "calculator/script.h"

#include <cstdint>
#include <string>

#include "calculator/case_log.h"
#include "calculator/report.h"
#include "calculator/statement.h"
#include "console/frame/arithmetic_trap.h"
#include "console/frame/environment.h"
#include "console/frame/threads.h"
#include "console/frame/window.h"
#include "console/input/key_buffer.h"
#include "console/input/line_input.h"
#include "console/input/number_reader.h"
#include "console/runtime/shared_words.h"
#include "console/screen/font_table.h"
#include "console/screen/image.h"
#include "console/screen/print.h"
#include "console/screen/screen.h"
#include "console/screen/text_cursor.h"

namespace voran {

namespace {

// The script's values, living for the whole run.
float script_pi_value = 0;
ImageHandle screen_image = 0;
float font_size = 0;
std::string font_path;
FontHandle font_handle = 0;
CaseReadings readings;
CaseResult result;
std::string pressed_key;

constexpr std::int32_t entry_column = 10;

// One entry of the form: its row, label and the step numbers of its block.
struct Entry {
  std::int32_t row;
  const char* label;
  std::uint32_t block_step;  // the block begins; a refused K comes back here
  std::uint32_t wipe_step;
  std::uint32_t prompt_step;
  std::uint32_t rule_step;
};

//                         row  label                block wipe prompt rule
constexpr Entry pre_k1{     4, "Pre-op K1=",          41,  42,  43,    44};
constexpr Entry pre_axis1{  7, "Pre-op Axis1=",       45,  46,  47,    48};
constexpr Entry pre_k2{    10, "Pre-op K2=",          50,  51,  52,    53};
constexpr Entry post_k1{   14, "Post-op K1=",         56,  57,  58,    59};
constexpr Entry post_axis1{17, "Post-op Axis1=",      60,  61,  62,    63};
constexpr Entry post_k2{   20, "Post-op K2=",         65,  66,  67,    68};
constexpr Entry wound{     25, "Wound Direction=",    71,  72,  73,    74};

// Wipes the entry's row, prompts and reads one single-precision value.
void ask(const Entry& entry, float& value) {
  end_statement(entry.block_step);

  set_text_cursor(entry.row, entry_column, 0, 0, 0, 3);
  end_statement(entry.wipe_step);
  const std::string wipe = std::string(entry.label) + std::string(27, ' ');
  fit_text_on_line(wipe);
  print_text(wipe, 0);
  print_text(std::string(), 1);
  end_statement(entry.wipe_step);

  set_text_cursor(entry.row, entry_column, 0, 0, 0, 3);
  end_statement(entry.prompt_step);
  print_text(entry.label, 0);
  print_text("? ", 0);
  set_input_variable(1, &value, type_single);
  read_line_input(1, 1);
  if (stop_flag.load() != 0) stop_script();  // the end of the process is under way
  end_statement(entry.prompt_step);
}

// A K reading is asked again until it lies strictly between 30 and 60.
void ask_k(const Entry& entry, float& value) {
  for (;;) {
    ask(entry, value);
    bool in_range = value > 30.0f && value < 60.0f;
    end_statement(entry.rule_step);
    if (in_range) return;
  }
}

void ask_degrees(const Entry& entry, float& value, int modulus) {
  ask(entry, value);
  value = reduce_degrees(value, modulus);
  end_statement(entry.rule_step);
}

void prepare() {
  script_pi_value = pi_value;
  end_statement(10);
  set_title("Voranetics (VORAN)");
  end_statement(12);
  screen_image = new_image(870, 600, 32, 1);
  end_statement(15);
  select_screen(screen_image, 0, 0, 0, 0, 1);
  end_statement(16);
  move_window(0, 0, 1);
  end_statement(17);
  hide_mouse_pointer();
  end_statement(18);
  font_size = 20;
  end_statement(22);
  font_path = environment_value("SYSTEMROOT") + "\\fonts\\lucon.ttf";
  end_statement(24);
  font_handle = load_font(font_path, font_size, "MONOSPACE, italic", 1);
  end_statement(29);
  select_font(font_handle, 0, 0);
  end_statement(35);
}

void run_case() {
  end_statement(37);
  clear_screen(0, 0, 0);
  end_statement(39);

  ask_k(pre_k1, readings.entry_pre_k1);
  ask_degrees(pre_axis1, readings.entry_pre_axis1, 180);
  ask_k(pre_k2, readings.entry_pre_k2);
  if (readings.entry_pre_k1 == readings.entry_pre_k2) readings.entry_pre_axis1 = 0;
  end_statement(54);
  ask_k(post_k1, readings.entry_post_k1);
  ask_degrees(post_axis1, readings.entry_post_axis1, 180);
  ask_k(post_k2, readings.entry_post_k2);
  if (readings.entry_post_k1 == readings.entry_post_k2) readings.entry_post_axis1 = 0;
  end_statement(69);
  ask_degrees(wound, readings.entry_wound, 360);

  // The computation has no effect on the page, so it runs whole before the
  // report; the checks keep the order of its statements.
  compute_case(readings, result);
  end_statement(115);
  print_readings_report(result);
  end_statement(189);
  print_change_report(result);
  end_statement(196);
  print_wound_report(result);

  while (!poll_key().empty()) end_statement(206);
  end_statement(206);
  // The report is on the page and the keys typed before it are gone; the case
  // is kept before the next one starts. Not before the drain: a key typed
  // while the case is written (flushed to disk, perhaps after a wait for the
  // lock) came after the exit prompt, and decides.
  log_case(readings, result);
  do {
    pressed_key = poll_key();
    end_statement(207);
    // The report may stay up for long: sleep until a key comes (a stop or
    // pause is still seen within the limit).
    if (pressed_key.empty()) wait_for_keystroke(10);
  } while (pressed_key.empty());
  if (pressed_key == std::string(1, '\x1b')) end_program();
  end_statement(208);
}

}  // namespace

void run_calculator_script() {
  install_arithmetic_trap_handler();
  prepare();
  for (;;) run_case();
}

const CaseReadings& calculator_readings() { return readings; }

}  // namespace voran
