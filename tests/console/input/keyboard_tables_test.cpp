// The generated key tables hold the PC keyboard's values where they are easy
// to get wrong (that they are what their generators make is checked with the
// other generated files).
#include <gtest/gtest.h>

#include "console/input/dead_keys.h"
#include "console/input/key_translation_table.h"

namespace voran {
namespace {

TEST(DeadKeys, ComposeTheAccentedLetters) {
  // compose_dead_key takes the dead key's character and the next letter and returns a code point,
  // or nullopt when that pair has none; results can go past one byte, as 0x1E7D and 0x1E97 show.
  EXPECT_EQ(compose_dead_key(0x60, 'a'), 0x00E0);
  EXPECT_EQ(compose_dead_key(0xB4, 'e'), 0x00E9);
  EXPECT_EQ(compose_dead_key(0xB4, 'Y'), 0x00DD);
  EXPECT_EQ(compose_dead_key(0x5E, 'o'), 0x00F4);
  EXPECT_EQ(compose_dead_key(0x7E, 'N'), 0x00D1);
  EXPECT_EQ(compose_dead_key(0x7E, 'v'), 0x1E7D);
  EXPECT_EQ(compose_dead_key(0xA8, 'u'), 0x00FC);
  EXPECT_EQ(compose_dead_key(0xA8, 't'), 0x1E97);
  EXPECT_EQ(compose_dead_key(0x2DA, 'A'), 0x00C5);
  EXPECT_EQ(compose_dead_key(0x60, 'b'), std::nullopt);
  EXPECT_EQ(compose_dead_key(0x5E, 'Z'), std::nullopt);  // only the small z has one
}

// The table must keep each accent's entries together in this order; the counts add up to 13 + 23 +
// 18 + 11 + 16 + 5 = 86, which must equal dead_key_count.
TEST(DeadKeys, TableIsInAccentOrder) {
  const std::uint16_t order[] = {0x60, 0xB4, 0x5E, 0x7E, 0xA8, 0x2DA};
  const std::size_t counts[] = {13, 23, 18, 11, 16, 5};
  std::size_t i = 0;
  for (std::size_t a = 0; a < 6; ++a) {
    // i runs on across the groups, so it is the index into the whole table; the streamed i names
    // the entry that fails.
    for (std::size_t n = 0; n < counts[a]; ++n, ++i) EXPECT_EQ(dead_key_table[i].dead, order[a]) << i;
  }
  EXPECT_EQ(i, dead_key_count);
}

// Character rows are indexed by the character byte itself; extended keys are indexed by scan code
// plus the extended_key_rows offset.
const KeyRow& row(std::size_t index) { return key_translation_table[index]; }
const KeyRow& extended(std::size_t scan) { return key_translation_table[extended_key_rows + scan]; }

TEST(KeyTranslationTable, CharacterRows) {
  // A shifted character takes its key's Alt value: '1' and '!' both give 0x7800, '=' and '+' both
  // 0x8300, while space has none (0).
  EXPECT_EQ(row('1').alt, 0x7800);
  EXPECT_EQ(row('!').alt, 0x7800);
  EXPECT_EQ(row('=').alt, 0x8300);
  EXPECT_EQ(row('+').alt, 0x8300);
  EXPECT_EQ(row('a').alt, 0x1E00);
  EXPECT_EQ(row(' ').alt, 0);
  // Ctrl values run from the letter's place in the alphabet, A = 1 to z = 26, with either case,
  // and go on through '{' 27 up to '_' 31; '@' gives 0x0300, and '!' has no Ctrl value.
  EXPECT_EQ(row('A').ctrl, 1);
  EXPECT_EQ(row('z').ctrl, 26);
  EXPECT_EQ(row('{').ctrl, 27);
  EXPECT_EQ(row('|').ctrl, 28);
  EXPECT_EQ(row(']').ctrl, 29);
  EXPECT_EQ(row('^').ctrl, 30);
  EXPECT_EQ(row('_').ctrl, 31);
  EXPECT_EQ(row('@').ctrl, 0x0300);
  EXPECT_EQ(row('!').ctrl, 0);
  EXPECT_EQ(row('Q').scan, 16);
  EXPECT_EQ(row('`').scan, 41);
  EXPECT_EQ(row('\\').scan, 43);
  EXPECT_EQ(row('/').scan, 53);
  EXPECT_EQ(row('~').shift, '~');
  // Control characters and the upper half pass through (scan code 0).
  for (std::size_t c : {0u, 1u, 10u, 26u, 127u, 128u, 200u, 255u}) EXPECT_EQ(row(c).scan, 0) << c;
  // A value at or above 0x100 is a scan code in the high byte with character 0: Shift+Tab gives
  // 0x0F00, scan 15, and Ctrl+Tab gives 0x9400.
  EXPECT_EQ(row(9).shift, 0x0F00);
  EXPECT_EQ(row(9).ctrl, 0x9400);
  // Ctrl+Backspace gives 127 and Alt+Backspace scan 0x0E; Ctrl+Enter gives 10, and Ctrl+Esc keeps
  // 27.
  EXPECT_EQ(row(8).ctrl, 127);
  EXPECT_EQ(row(8).alt, 0x0E00);
  EXPECT_EQ(row(13).ctrl, 10);
  EXPECT_EQ(row(27).ctrl, 27);
}

TEST(KeyTranslationTable, ExtendedRows) {
  // Each modifier column moves the scan code in the high byte: F1 at scan 0x3B becomes 0x54 with
  // Shift, and F10 at 0x44 becomes 0x67 with Ctrl and 0x71 with Alt.
  EXPECT_EQ(extended(0x3B).shift, 0x5400);  // Shift+F1
  EXPECT_EQ(extended(0x44).ctrl, 0x6700);   // Ctrl+F10
  EXPECT_EQ(extended(0x44).alt, 0x7100);    // Alt+F10
  EXPECT_EQ(extended(0x85).shift, 0x8500);  // Shift+F11
  EXPECT_EQ(extended(0x86).alt, 0x8C00);    // Alt+F12
  EXPECT_EQ(extended(0x47).ctrl, 0x7700);   // Ctrl+Home
  EXPECT_EQ(extended(0x51).ctrl, 0x7600);   // Ctrl+PgDn
  EXPECT_EQ(extended(0x53).alt, 0xA300);    // Alt+Del
  // The scan column of an extended row is its own index, here Del at 0x53.
  EXPECT_EQ(extended(0x53).scan, 0x53);
  EXPECT_EQ(extended(0x19).plain, 0);  // a media key: passes as (0, scan)
  EXPECT_EQ(extended(0x4C).plain, 0);
}

TEST(KeyTranslationTable, KeypadRows) {
  // Seven of the KeyRow columns, in the order they are compared below.
  struct Expected {
    std::uint8_t scan;
    std::uint16_t plain, shift, ctrl, alt, kp, kp_shift;
  };
  // The 16 keypad rows run 0-9, '.', '/', '*', '-', '+', Enter. On the digit and '.' keys, plain
  // and keypad_char_shift give the navigation value (0x4B00 for 4), keypad_char gives the digit,
  // and Alt gives 0. The operator keys and Enter keep their character in every column except Ctrl
  // and Alt.
  const Expected keypad[16] = {
      {82, 0x5200, '0', 0x9200, 0, '0', 0x5200}, {79, 0x4F00, '1', 0x7500, 0, '1', 0x4F00},
      {80, 0x5000, '2', 0x9100, 0, '2', 0x5000}, {81, 0x5100, '3', 0x7600, 0, '3', 0x5100},
      {75, 0x4B00, '4', 0x7300, 0, '4', 0x4B00}, {76, 0x4C00, '5', 0x8F00, 0, '5', 0x4C00},
      {77, 0x4D00, '6', 0x7400, 0, '6', 0x4D00}, {71, 0x4700, '7', 0x7700, 0, '7', 0x4700},
      {72, 0x4800, '8', 0x8D00, 0, '8', 0x4800}, {73, 0x4900, '9', 0x8400, 0, '9', 0x4900},
      {83, 0x5300, '.', 0x9300, 0, '.', 0x5300}, {53, '/', '/', 0x9500, 0xA400, '/', '/'},
      {55, '*', '*', 0x9600, 0x3700, '*', '*'},  {74, '-', '-', 0x8E00, 0x4A00, '-', '-'},
      {78, '+', '+', 0x9000, 0x4E00, '+', '+'},  {28, 13, 13, 10, 0xA600, 13, 13},
  };
  for (std::size_t n = 0; n < 16; ++n) {
    // keypad_key_rows is the first keypad row, so row n of this table is keypad_key_rows + n.
    const KeyRow& r = row(keypad_key_rows + n);
    const Expected& e = keypad[n];
    EXPECT_EQ(r.scan, e.scan) << n;
    EXPECT_EQ(r.plain, e.plain) << n;
    EXPECT_EQ(r.shift, e.shift) << n;
    EXPECT_EQ(r.ctrl, e.ctrl) << n;
    EXPECT_EQ(r.alt, e.alt) << n;
    EXPECT_EQ(r.keypad_char, e.kp) << n;
    EXPECT_EQ(r.keypad_char_shift, e.kp_shift) << n;
  }
}

}  // namespace
}  // namespace voran
