// The calculator's dialogue and report, run in process on a thread of their
// own with keys put in the key buffer; the page is compared pixel for pixel
// with a fresh page on which the expected texts were printed at their cells.
#include "calculator/script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "calculator/astigmatism.h"
#include "console/screen/image_table.h"
#include "script_runner.h"
#include "tests/console/screen/png_file.h"

namespace voran {
namespace {

using test::ScriptRunner;
using test::wait_until;

// Writes the page as a PNG in the test's working folder (the end-to-end test's
// reference pictures are made from these).
void write_page(const Image& page, const std::string& name) {
  test::Picture picture;
  picture.width = page.width;
  picture.height = page.height;
  picture.pixels.assign(page.pixels32(), page.pixels32() + page.width * page.height);
  test::write_png(name, picture);
}

const char* const worked_example = "42.5\r10\r43.5\r43.0\r15\r43.25\r120\r";

class ScriptTest : public ::testing::Test {
 protected:
  void TearDown() override { runner.stop(); }

  void wait_for_report() { ASSERT_TRUE(wait_until(ScriptRunner::report_shown)) << "no report"; }

  // The cursor bar's pixel column at a prompt that ends in column `column`.
  int bar_column(int column) const { return font_table[ScriptRunner::page()->font].cell_width * (column - 1); }

  ScriptRunner runner;
};

// The page of the worked example, row by row as the report shows it.
ImageHandle worked_example_report() {
  return test::reference_page({
      {2, 1, "  Pre-op"},
      {4, 1, "      42.50    10"},
      {5, 1, "      43.50   100"},
      {7, 1, "     Sph=  42.50000   Cyl=  1.00000   Axis= 100   SE=  43.00000"},
      {9, 1, "  Post-op"},
      {11, 1, "      43.00    15"},
      {12, 1, "      43.25   105"},
      {14, 1, "     Sph=  43.00000   Cyl=  0.25000   Axis= 105   SE=  43.12500"},
      {17, 1, " ----------------------------------------------------------------"},
      {19, 1, "  You have created     Sph  -0.25252   Cyl  0.75505  at Axis  98"},
      {21, 1, "  Operated from 120 degree direction --"},
      {23, 1, "     With-the-Wound (WTW) you have created  -0.14657"},
      {25, 1, "     Against-the-Wound (ATW) you have created   0.39657"},
      {29, 1, test::exit_prompt},
  });
}

TEST_F(ScriptTest, WorkedExampleGivesTheReportRows) {
  runner.start();
  ScriptRunner::type(worked_example);
  wait_for_report();
  const Image& page = *ScriptRunner::page();
  EXPECT_GE(page.font, 32);  // the loaded face
  ImageHandle expected = worked_example_report();
  EXPECT_EQ(test::differing_pixels(page, expected), 0);
  write_page(page, "calculator_report.png");
  free_image(expected, 1);
}

// Refused K readings are asked again on a wiped row, the axes are reduced, and
// a K refused after its pair's axis does not ask for the axis again.
TEST_F(ScriptTest, EntriesTheirRowsAndRules) {
  runner.start();
  ScriptRunner::type("30\r60\r30.01\r180\r59.99\r44\r-30\r60\r45\r");
  const std::string wound_prompt = "Wound Direction=? ";
  ASSERT_TRUE(wait_until([&] { return ScriptRunner::editor_waits_at(25, 10 + static_cast<int>(wound_prompt.size())); }));
  ASSERT_TRUE(ScriptRunner::key_buffer_empty());
  const Image& page = *ScriptRunner::page();
  const std::vector<std::uint32_t> form = test::pixels_of(page);
  const int bar = bar_column(28);

  ScriptRunner::type("400\r");
  wait_for_report();
  const CaseReadings& readings = calculator_readings();
  EXPECT_EQ(readings.entry_pre_k1, 30.01f);
  EXPECT_EQ(readings.entry_pre_axis1, 0.0f);
  EXPECT_EQ(readings.entry_pre_k2, 59.99f);
  EXPECT_EQ(readings.entry_post_k1, 44.0f);
  EXPECT_EQ(readings.entry_post_axis1, -30.0f);
  EXPECT_EQ(readings.entry_post_k2, 45.0f);
  EXPECT_EQ(readings.entry_wound, 40.0f);

  // The script now waits for the end-of-case key and draws nothing: the
  // reference pages can be printed.
  ImageHandle expected_form = test::reference_page({
      {4, 10, "Pre-op K1=? 30.01"},
      {7, 10, "Pre-op Axis1=? 180"},
      {10, 10, "Pre-op K2=? 59.99"},
      {14, 10, "Post-op K1=? 44"},
      {17, 10, "Post-op Axis1=? -30"},
      {20, 10, "Post-op K2=? 45"},
      {25, 10, wound_prompt},
  });
  EXPECT_EQ(test::differing_pixels(form.data(), expected_form, 0, test::page_height, bar), 0);
  free_image(expected_form, 1);
  // The report shows the negative meridian as entered and its partner at 60.
  ImageHandle rows = test::reference_page({{11, 1, "      44.00   -30"}, {12, 1, "      45.00    60"}});
  EXPECT_EQ(test::differing_pixels(page, rows, 200, 240), 0);
  free_image(rows, 1);
}

TEST_F(ScriptTest, EqualKsForceTheirAxisToZero) {
  runner.start();
  ScriptRunner::type("44\r30\r44\r43\r20\r43.5\r90\r");
  wait_for_report();
  EXPECT_EQ(calculator_readings().entry_pre_axis1, 0.0f);
  EXPECT_EQ(calculator_readings().entry_post_axis1, 20.0f);
}

// Keys typed before the exit prompt appeared are discarded (an early Esc
// included); an arrow key (a two-byte key) starts the next case.
TEST_F(ScriptTest, EarlyKeysAreDrainedAndAnArrowStartsTheNextCase) {
  runner.start();
  ScriptRunner::type(std::string(worked_example) + "xy\x1b");
  wait_for_report();
  ASSERT_TRUE(wait_until(ScriptRunner::key_buffer_empty));
  EXPECT_TRUE(ScriptRunner::report_shown());
  EXPECT_EQ(stop_request.load(), 0);

  // A down arrow whenever the buffer is empty: one typed while the script
  // still drains is drained too, and the line editor of the new case ignores
  // a two-byte key. Had the early Esc been taken, no new case would begin.
  ASSERT_TRUE(wait_until([] {
    if (ScriptRunner::editor_waits_at(4, 22)) return true;
    if (ScriptRunner::key_buffer_empty()) ScriptRunner::type_extended(0x50);
    return false;
  })) << "no new case";
  EXPECT_EQ(stop_request.load(), 0);
  const int bar = bar_column(22);
  runner.stop();  // the line editor stops drawing
  ImageHandle form = test::reference_page({{4, 10, "Pre-op K1=? "}});
  EXPECT_EQ(test::differing_pixels(*ScriptRunner::page(), form, 0, test::page_height, bar), 0);
  write_page(*image_in_slot(-form), "calculator_form.png");  // the empty form, without the blinking bar
  free_image(form, 1);
}

TEST_F(ScriptTest, EscEndsTheProgram) {
  runner.start();
  ScriptRunner::type(worked_example);
  wait_for_report();
  // Esc whenever the buffer is empty: one typed while the script still
  // drains the early keys is drained; the first one after ends the program.
  EXPECT_TRUE(wait_until([] {
    if (stop_request.load() != 0) return true;
    if (ScriptRunner::key_buffer_empty()) ScriptRunner::type("\x1b");
    return false;
  })) << "Esc did not end the program";
  EXPECT_TRUE(wait_until([] { return (finished_threads.load() & 1) != 0; }));  // parked for the end path
}

// Without SYSTEMROOT the font path is "\fonts\lucon.ttf", which cannot be
// opened: error 258 at step 35, and going on prints in the page's built-in font.
TEST_F(ScriptTest, MissingFontFallsBackToTheBuiltInFont) {
  runner.start(false);
  ScriptRunner::type(worked_example);
  wait_for_report();
  const Image& page = *ScriptRunner::page();
  EXPECT_EQ(page.font, 16);
  ImageHandle expected = worked_example_report();
  EXPECT_EQ(test::differing_pixels(page, expected), 0);
  write_page(page, "calculator_report_builtin.png");
  free_image(expected, 1);
}

}  // namespace
}  // namespace voran
