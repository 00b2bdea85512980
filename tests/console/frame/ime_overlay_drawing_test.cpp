// Drawing a composition into the overlay, checked on its pixels: where each
// piece lies is measured independently with the renderer's text size.
#include "console/frame/ime_overlay_drawing.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class CompositionDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    font_ = TTF_OpenFont(face, 29);
    ASSERT_NE(font_, nullptr) << TTF_GetError();
    // The overlay is 2048 by 32 pixels, 32 bits each, and SetUp fills it white, so any pixel the
    // drawing leaves alone reads 0xFFFFFF. The dark-pixel and bar checks scan all 32 rows.
    overlay_ = SDL_CreateRGBSurface(0, 2048, 32, 32, 0, 0, 0, 0);
    ASSERT_NE(overlay_, nullptr);
    SDL_FillRect(overlay_, nullptr, 0xFFFFFFFF);
  }
  void TearDown() override {
    if (overlay_ != nullptr) SDL_FreeSurface(overlay_);
    if (font_ != nullptr) TTF_CloseFont(font_);
    TTF_Quit();
  }

  // width_of asks SDL_ttf for the width of the same UTF-16 units that draw_composition receives.
  // Expected positions therefore come from the font itself and not from the code under test. The
  // height is thrown away.
  int width_of(const std::u16string& text) {
    int w = 0, h = 0;
    TTF_SizeUNICODE(font_, reinterpret_cast<const Uint16*>(text.c_str()), &w, &h);
    return w;
  }
  // The cursor bar is measured as a "|" in the same font, so bar is its width in pixels.
  int bar_width() {
    int w = 0, h = 0;
    TTF_SizeUTF8(font_, "|", &w, &h);
    return w;
  }
  std::uint32_t rgb(int x, int y) {
    // Rows are reached through the pitch because a surface row may be wider than its pixels. The
    // mask drops the top byte, so comparisons ignore whatever it holds.
    auto* row = static_cast<std::uint8_t*>(overlay_->pixels) + y * overlay_->pitch;
    return reinterpret_cast<std::uint32_t*>(row)[x] & 0xFFFFFF;
  }
  int draw(const std::u16string& text, int cursor, int position, int length) {
    // The returned value is treated as the total width drawn in pixels, and every case compares it
    // with the sum of the separately measured pieces.
    return voran::draw_composition(overlay_, font_, reinterpret_cast<const std::uint16_t*>(text.c_str()), cursor,
                                   position, length);
  }
  // Every pixel of the top row in [from, to) has this colour.
  void expect_top_row(int from, int to, std::uint32_t colour, const char* what) {
    for (int x = from; x < to; ++x) {
      ASSERT_EQ(rgb(x, 0), colour) << what << " at x " << x;
    }
  }
  // The columns [from, to) hold a vertical black stroke at least 20 rows tall.
  bool has_bar(int from, int to) {
    // A column counts as the bar when at least 20 of its 32 rows are darker than 0x404040. One
    // such column anywhere in [from, to) is enough.
    for (int x = from; x < to; ++x) {
      int dark = 0;
      for (int y = 0; y < 32; ++y) dark += rgb(x, y) < 0x404040 ? 1 : 0;
      if (dark >= 20) return true;
    }
    return false;
  }
  int dark_pixels(int from, int to) {
    // Only exactly black pixels count here, which is stricter than has_bar's threshold, so the
    // edges of antialiased glyphs add nothing.
    int dark = 0;
    for (int x = from; x < to; ++x)
      for (int y = 0; y < 32; ++y) dark += rgb(x, y) == 0 ? 1 : 0;
    return dark;
  }

  TTF_Font* font_ = nullptr;
  SDL_Surface* overlay_ = nullptr;
};

TEST_F(CompositionDrawingTest, TargetClauseDrawsThreeSegmentsWithTheBarInside) {
  // "ab" plain, "cd" the target clause with the cursor after "c", "ef" plain.
  const int drawn = draw(u"abcdef", 3, 2, 2);
  const int ab = width_of(u"ab"), c = width_of(u"c"), bar = bar_width(), d = width_of(u"d"),
            ef = width_of(u"ef");
  EXPECT_EQ(drawn, ab + c + bar + d + ef);

  int x = 0;
  // The top row shows each piece's background: white for plain text and the bar, black for the
  // target clause.
  expect_top_row(x, x + ab, 0xFFFFFF, "plain part before");
  EXPECT_GT(dark_pixels(x, x + ab), 20) << "black text on white";
  x += ab;
  expect_top_row(x, x + c, 0x000000, "target before the cursor");
  x += c;
  expect_top_row(x, x + bar, 0xFFFFFF, "bar background");
  EXPECT_TRUE(has_bar(x, x + bar));
  x += bar;
  expect_top_row(x, x + d, 0x000000, "target after the cursor");
  x += d;
  expect_top_row(x, x + ef, 0xFFFFFF, "plain part after");
  EXPECT_GT(dark_pixels(x, x + ef), 20);
  x += ef;
  // A single pure-black pixel past the summed width would mean text was drawn beyond the returned
  // width.
  EXPECT_EQ(dark_pixels(x, 2048), 0) << "nothing beyond the composition";
}

TEST_F(CompositionDrawingTest, CursorFollowsTheSegmentRules) {
  const int bar = bar_width();
  struct Case {
    const char* name;
    std::u16string text;
    int cursor, position, length;
    std::u16string before_bar;  // everything drawn left of the bar
    int target_from, target_to;  // units of the target clause, empty when equal
  };
  // Each case gives the expected bar position as a text prefix. For example, "cursor at the clause
  // start stays before it" uses "abcd" with cursor 1 and clause 1..3. The bar lands after "a", and
  // the black target "bc" follows the bar.
  const Case cases[] = {
      {"no clause", u"kanji", 2, 0, 0, u"ka", 0, 0},
      {"cursor at the clause start stays before it", u"abcd", 1, 1, 2, u"a", 1, 3},
      {"clause at the start holds its end", u"abcd", 2, 0, 2, u"ab", 0, 2},
      {"cursor past a leading clause", u"abcd", 3, 0, 2, u"abc", 0, 2},
      {"clause over the whole text", u"abc", 3, 0, 3, u"abc", 0, 3},
      {"cursor beyond the text is at its end", u"ab", 40, 0, 0, u"ab", 0, 0},
      {"clause beyond the text is cut at its end", u"abc", 0, 1, 40, u"", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The overlay is refilled white for each case so pixels from the previous case cannot satisfy
    // the checks.
    SDL_FillRect(overlay_, nullptr, 0xFFFFFFFF);
    const int drawn = draw(c.text, c.cursor, c.position, c.length);
    // When target_from equals target_to the middle substring is empty. The sum then reduces to the
    // whole text plus one bar, as in "no clause".
    EXPECT_EQ(drawn, width_of(c.text.substr(0, c.target_from)) +
                         width_of(c.text.substr(c.target_from, c.target_to - c.target_from)) +
                         width_of(c.text.substr(c.target_to)) + bar);
    const int bar_x = width_of(c.before_bar);
    EXPECT_TRUE(has_bar(bar_x, bar_x + bar));
    expect_top_row(bar_x, bar_x + bar, 0xFFFFFF, "bar background");
    if (c.target_to > c.target_from) {
      // The target clause starts with a black background.
      const int target_x = width_of(c.text.substr(0, c.target_from)) +
                           (c.cursor <= c.target_from && c.target_from > 0 ? bar : 0);
      EXPECT_EQ(rgb(target_x, 0), 0u);
    }
  }
}

TEST_F(CompositionDrawingTest, EmptyCompositionDrawsTheBarAlone) {
  // With no text, the bar alone is drawn and the returned width equals bar_width. The whole top
  // row stays white because there is no target background.
  const int drawn = draw(u"", 0, 0, 0);
  EXPECT_EQ(drawn, bar_width());
  EXPECT_TRUE(has_bar(0, drawn));
  expect_top_row(0, 2048, 0xFFFFFF, "white");
}

}  // namespace
