/*
 * Checks present_frame, which copies the selected screen into the SDL window surface, by reading
 * pixels back from that surface. SetUp resets the glyph, image and video state and the shared
 * words that request full-screen changes, hold or limit presentation, and hide the pointer. It
 * then selects screen 0, which the first test shows to be a 640 x 400 text screen. select_page
 * builds a 32-bit page where each pixel differs by index, so any misplaced pixel fails a
 * comparison. Each test then sets one shared word and calls present_frame to see its effect.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "console/frame/fullscreen.h"
#include "console/frame/present.h"
#include "console/frame/video.h"
#include "console/frame/window.h"
#include "console/runtime/shared_words.h"
#include "console/screen/font_table.h"
#include "console/screen/glyphs.h"
#include "console/screen/image.h"
#include "console/screen/image_table.h"
#include "console/screen/palettes.h"
#include "console/screen/present_pause.h"
#include "console/screen/screen.h"

namespace voran {
namespace {

// present_frame on SDL's dummy video driver: the window surface is plain
// memory to check pixel by pixel.
class PresentFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    reset_font_table();
    init_glyphs();
    reset_image_table();
    reset_video();
    fullscreen_modes.clear();
    fullscreen_state.store(0);
    fullscreen_request.store(-1);
    fullscreen_toggle_count.store(0);
    pointer_managed.store(0);
    automatic_presentation.store(1);
    present_pause.store(0);
    select_screen(0, 0, 0, 0, 0, 1);
  }
  void TearDown() override { SDL_Quit(); }

  static SDL_Surface* window() { return SDL_GetVideoSurface(); }
  // The window is read as four bytes per pixel, with the top byte masked off.
  static std::uint32_t window_pixel(int x, int y) {
    SDL_Surface* s = window();
    return *reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4) &
           0xFFFFFF;
  }
  // A 32-bit page of a known pattern, selected as the screen.
  static ImageHandle select_page(int width, int height) {
    const ImageHandle page = new_image(width, height, 32, 1);
    // The page's image is looked up by the negated handle that new_image returned.
    std::uint32_t* pixels = image_in_slot(-page)->pixels32();
    for (int i = 0; i < width * height; ++i) pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    select_screen(page, 0, 0, 0, 0, 1);
    return page;
  }
  static std::uint32_t page_pixel(ImageHandle page, int x, int y) {
    const Image* image = image_in_slot(-page);
    return image->pixels32()[y * image->width + x] & 0xFFFFFF;
  }
};

TEST_F(PresentFrameTest, StartupTextScreenThenThePageOnePixelForOne) {
  display_image()->cells()[1] = 0x1E00 | 'A';  // yellow on blue, second cell
  present_frame();
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(window()->w, 640);
  EXPECT_EQ(window()->h, 400);
  // The glyph table holds 128 bytes per character, one byte per pixel of an 8 x 16 cell, and the
  // second cell starts at x 8.
  const std::uint8_t* glyph = glyph_pixels_8x16() + 128 * 'A';
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(window_pixel(8 + x, y), (glyph[y * 8 + x] ? vga_palette[14] : vga_palette[1]) & 0xFFFFFF) << x << "," << y;
    }
  }
  // Pixel (3, 3) lies in the first cell, which is expected to be black.
  EXPECT_EQ(window_pixel(3, 3), 0u);
  EXPECT_EQ(previous_frame_mark.load(), 1);

  const ImageHandle page = select_page(870, 600);
  present_frame();
  // Selecting a page of another size resizes the window to match it on the next frame.
  EXPECT_EQ(window()->w, 870);
  EXPECT_EQ(window()->h, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 870; ++x) ASSERT_EQ(window_pixel(x, y), page_pixel(page, x, y)) << x << "," << y;
  }
  // Every frame copies the whole page: later drawing shows on the next one.
  image_in_slot(-page)->pixels32()[5 * 870 + 7] = 0xFF123456;
  present_frame();
  EXPECT_EQ(window_pixel(7, 5), 0x123456u);
}

TEST_F(PresentFrameTest, AltEnterCyclesFullScreenAndBackWithThePointer) {
  fullscreen_modes = {ScreenMode{0, 0, 1024, 768}, ScreenMode{0, 0, 1280, 720}};
  const ImageHandle page = select_page(870, 600);
  present_frame();
  ASSERT_EQ(window()->w, 870);

  fullscreen_toggle_count.store(1);
  present_frame();
  // present_frame consumes the pending toggle, so the count drops back to 0.
  EXPECT_EQ(fullscreen_toggle_count.load(), 0);
  EXPECT_EQ(fullscreen_state.load(), 1);
  EXPECT_EQ(window()->w, 1024);
  EXPECT_EQ(window()->h, 768);
  EXPECT_NE(window()->flags & SDL_FULLSCREEN, 0u);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(window_pixel(77, 84), page_pixel(page, 0, 0));  // centred: (1024 - 870) / 2, (768 - 600) / 2
  EXPECT_EQ(window_pixel(77 + 869, 84 + 599), page_pixel(page, 869, 599));
  EXPECT_EQ(window_pixel(76, 84), 0u);  // black border
  EXPECT_EQ(window_pixel(1023, 767), 0u);

  // 1024 x 768 is also the best 4:3 mode: the second press goes windowed.
  fullscreen_toggle_count.store(1);
  present_frame();
  EXPECT_EQ(fullscreen_state.load(), 0);
  EXPECT_EQ(window()->w, 870);
  EXPECT_EQ(window()->flags & SDL_FULLSCREEN, 0u);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

  // Once the script has hidden the pointer, full-screen changes leave it hidden.
  hide_mouse_pointer();
  // With two presses pending and the pointer hidden by the script, the pointer stays hidden after
  // both frames and the state ends windowed.
  fullscreen_toggle_count.store(2);
  present_frame();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  present_frame();
  EXPECT_EQ(fullscreen_state.load(), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST_F(PresentFrameTest, SmallPageDoubledInFullScreenOnly) {
  fullscreen_modes = {ScreenMode{0, 0, 800, 600}, ScreenMode{0, 0, 640, 480}};
  const ImageHandle page = select_page(320, 200);
  present_frame();
  EXPECT_EQ(window()->w, 320);
  EXPECT_EQ(window()->h, 200);
  EXPECT_EQ(window_pixel(1, 0), page_pixel(page, 1, 0));

  fullscreen_request.store(1);
  present_frame();
  EXPECT_EQ(fullscreen_request.load(), -1);
  // Doubled, the page is 640 x 400 and sits 40 rows down, since (480 - 400) / 2 = 40. Rows 39 and
  // 440 fall in the black border.
  ASSERT_EQ(window()->w, 640);  // 640 x 400 of content: 640 x 480 wastes least
  ASSERT_EQ(window()->h, 480);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(window_pixel(x, 40 + y), page_pixel(page, x / 2, y / 2)) << x << "," << y;
  }
  EXPECT_EQ(window_pixel(639, 439), page_pixel(page, 319, 199));
  EXPECT_EQ(window_pixel(0, 39), 0u);
  EXPECT_EQ(window_pixel(0, 440), 0u);
}

TEST_F(PresentFrameTest, NothingIsDrawnWhileAScreenChangeHoldsThePresentation) {
  present_frame();
  ASSERT_EQ(window()->w, 640);
  select_page(870, 600);
  present_pause.store(1);
  present_frame();
  // A pause value of 1 is answered with 2, and the window keeps its size until the pause is
  // cleared.
  EXPECT_EQ(present_pause.load(), 2);  // acknowledged
  EXPECT_EQ(window()->w, 640);         // and left alone
  present_pause.store(0);
  present_frame();
  EXPECT_EQ(window()->w, 870);
}

TEST_F(PresentFrameTest, OneMorePresentationThenOff) {
  // A value of -1 allows exactly one more presentation: the frame counter rises by one and the
  // word becomes 0.
  automatic_presentation.store(-1);
  const std::uint32_t before = frame_counter();
  present_frame();
  EXPECT_EQ(frame_counter(), before + 1);
  EXPECT_EQ(automatic_presentation.load(), 0);
  ASSERT_NE(window(), nullptr);
}

}  // namespace
}  // namespace voran
