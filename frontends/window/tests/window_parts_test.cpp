// The window's pure parts: where the picture stands, what it holds, which keys the program gets.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cmath>

#include "console/glyphs.h"
#include "frontends/window/key_map.h"
#include "frontends/window/letterbox.h"
#include "frontends/window/picture.h"

namespace qa::window {
namespace {

// ---- Letterbox ----

struct LetterboxCase {
  int width, height;
  Rect expected;
};

TEST(Letterbox, LargestCentredFourByThree) {
  const LetterboxCase cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 480, {320, 0, 640, 480}},
      {640, 960, {0, 240, 640, 480}},
      {1000, 700, {33, 0, 933, 700}},
      {1920, 1080, {240, 0, 1440, 1080}},
      {641, 481, {0, 0, 641, 480}},
      {0, 480, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(letterbox(c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
}

TEST(Letterbox, OpensAtAWholeMultipleThatFitsTheDesktop) {
  const LetterboxCase cases[] = {
      {1920, 1080, {0, 0, 1280, 960}},  {1024, 768, {0, 0, 640, 480}},
      {800, 600, {0, 0, 640, 480}},  // a small desktop still gets the smallest sharp window
      {3840, 2160, {0, 0, 2560, 1920}}, {1600, 1200, {0, 0, 1280, 960}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(initialWindowSize(c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
}

// Nearest-neighbour scaling paints drawable pixel d with source pixel floor((d + 0.5) * n / size);
// the sampling point of every screen pixel must lie in its own block, or a screenshot check
// would read a neighbour.
TEST(Letterbox, SamplingPointLiesInThePixelsOwnBlock) {
  for (const auto& [w, h] : {std::pair{640, 480}, {1280, 960}, {1000, 700}, {2560, 1440}}) {
    const Rect r = letterbox(w, h);
    for (int y = 0; y < kPixelHeight; ++y) {
      int dx = 0, dy = 0;
      pictureToDrawable(r, 0, y, dx, dy);
      ASSERT_EQ(static_cast<int>((dy - r.y + 0.5) * kPixelHeight / r.h), y) << w << "x" << h;
    }
    for (int x = 0; x < kPixelWidth; ++x) {
      int dx = 0, dy = 0;
      pictureToDrawable(r, x, 0, dx, dy);
      ASSERT_EQ(static_cast<int>((dx - r.x + 0.5) * kPixelWidth / r.w), x) << w << "x" << h;
    }
  }
}

// ---- Picture ----

TEST(Picture, GraphicsPixelsTakeThePcPalette) {
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  ScreenBuffer screen;
  screen.setMode(ScreenMode::Graphics);
  for (int c = 0; c < 16; ++c) screen.setPixel(c, kPixelHeight - 1, static_cast<std::uint8_t>(c));
  Picture out;
  drawPicture(screen, CursorView{}, out);
  ASSERT_EQ(out.size(), static_cast<std::size_t>(kPixelWidth * kPixelHeight));
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(out[(kPixelHeight - 1) * kPixelWidth + c], expected[c]) << "colour " << c;
  }
  EXPECT_EQ(out[0], expected[0]);
}

class TextPicture : public ::testing::Test {
 protected:
  // Checks the 8x14 block of cell (row, col) against the glyph of `code` in fg on bg.
  void expectCell(int row, int col, std::uint8_t code, std::uint8_t fg, std::uint8_t bg) {
    const Glyph& g = glyph(code);
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        const std::uint32_t want = (g[y] & (0x80 >> x)) ? kPalette[fg] : kPalette[bg];
        const int px = (col - 1) * kCellWidth + x;
        const int py = (row - 1) * kCellHeight + y;
        ASSERT_EQ(out[py * kPixelWidth + px], want)
            << "cell " << row << "," << col << " at " << x << "," << y;
      }
    }
  }
  ScreenBuffer screen;
  Picture out;
};

TEST_F(TextPicture, CellsShowTheirGlyphInTheirColours) {
  screen.putChar(1, 1, 'Q', 14, 1);
  screen.putChar(12, 40, 178, 9, 4);
  screen.putChar(25, 80, 201, 15, 2);  // the last cell reaches the picture's corner
  drawPicture(screen, CursorView{}, out);
  expectCell(1, 1, 'Q', 14, 1);
  expectCell(12, 40, 178, 9, 4);
  expectCell(25, 80, 201, 15, 2);
  expectCell(12, 41, ' ', 7, 0);
  expectCell(24, 80, ' ', 7, 0);
}

struct CursorCase {
  const char* name;
  ScreenMode mode;
  std::uint8_t fg, bg;
  std::uint32_t underline;
};

TEST_F(TextPicture, CursorUnderlinesItsCellOnly) {
  const CursorCase cases[] = {
      {"text", ScreenMode::Text, 14, 1, kPalette[14]},
      // On the graphics screen a cursor in the cell's own background colour would vanish.
      {"graphics, colour of the cell", ScreenMode::Graphics, 1, 1, kPalette[14]},
      {"graphics", ScreenMode::Graphics, 15, 1, kPalette[15]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen.setMode(c.mode);
    screen.clear(c.bg, c.fg);
    drawPicture(screen, CursorView{}, out);
    const Picture before = out;
    drawPicture(screen, CursorView{true, 7, 10}, out);
    for (int y = 0; y < kPixelHeight; ++y) {
      for (int x = 0; x < kPixelWidth; ++x) {
        const bool inUnderline = x / kCellWidth == 9 && y / kCellHeight == 6 &&
                                 y % kCellHeight >= kCursorTop && y % kCellHeight <= kCursorBottom;
        const std::uint32_t want = inUnderline ? c.underline : before[y * kPixelWidth + x];
        ASSERT_EQ(out[y * kPixelWidth + x], want) << x << "," << y;
      }
    }
    Picture hidden;
    drawPicture(screen, CursorView{false, 7, 10}, hidden);
    EXPECT_EQ(hidden, before);
  }
}

// ---- Keys ----

struct PressCase {
  SDL_Keycode code;
  Uint16 mods;
  std::optional<Key> expected;
};

TEST(KeyMap, KeysWithoutTextFollowTheConsoleTable) {
  const PressCase cases[] = {
      {SDLK_RETURN, KMOD_NONE, Key(1, 13)},
      {SDLK_KP_ENTER, KMOD_NUM, Key(1, 13)},
      {SDLK_BACKSPACE, KMOD_NONE, Key(1, 8)},
      {SDLK_TAB, KMOD_NONE, Key(1, 9)},
      {SDLK_ESCAPE, KMOD_NONE, Key(1, 27)},
      {SDLK_UP, KMOD_NONE, keys::extended(72)},
      {SDLK_DOWN, KMOD_NONE, keys::extended(80)},
      {SDLK_LEFT, KMOD_NONE, keys::extended(75)},
      {SDLK_RIGHT, KMOD_NONE, keys::extended(77)},
      {SDLK_HOME, KMOD_NONE, keys::extended(71)},
      {SDLK_END, KMOD_NONE, keys::extended(79)},
      {SDLK_PAGEUP, KMOD_NONE, keys::extended(73)},
      {SDLK_PAGEDOWN, KMOD_NONE, keys::extended(81)},
      {SDLK_INSERT, KMOD_NONE, keys::extended(82)},
      {SDLK_DELETE, KMOD_NONE, keys::extended(83)},
      {SDLK_F1, KMOD_NONE, keys::extended(59)},
      {SDLK_F10, KMOD_NONE, keys::extended(68)},
      {SDLK_F11, KMOD_NONE, keys::extended(133)},
      {SDLK_F12, KMOD_NONE, keys::extended(134)},
      // The keypad moves the cursor without Num Lock and types (through text input) with it.
      {SDLK_KP_8, KMOD_NONE, keys::extended(72)},
      {SDLK_KP_3, KMOD_NONE, keys::extended(81)},
      {SDLK_KP_0, KMOD_NONE, keys::extended(82)},
      {SDLK_KP_PERIOD, KMOD_NONE, keys::extended(83)},
      {SDLK_KP_8, KMOD_NUM, std::nullopt},
      {SDLK_KP_5, KMOD_NONE, std::nullopt},
      // Characters arrive as text input, not as presses.
      {SDLK_a, KMOD_NONE, std::nullopt},
      {SDLK_3, KMOD_SHIFT, std::nullopt},
      {SDLK_LSHIFT, KMOD_NONE, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keyForPress(c.code, c.mods), c.expected) << SDL_GetKeyName(c.code);
  }
}

TEST(KeyMap, AltEnterIsTheWindowsOwn) {
  EXPECT_TRUE(isFullScreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(isFullScreenToggle(SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM));
  EXPECT_FALSE(isFullScreenToggle(SDLK_RETURN, KMOD_NONE));
  EXPECT_FALSE(isFullScreenToggle(SDLK_RETURN, KMOD_CTRL));
  EXPECT_FALSE(isFullScreenToggle(SDLK_a, KMOD_LALT));
}

struct TextCase {
  const char* utf8;
  std::vector<Key> expected;
};

TEST(KeyMap, TypedTextBecomesCp437) {
  const TextCase cases[] = {
      {"3", {Key("3")}},
      {"ny", {Key("n"), Key("y")}},
      {"\xC3\xA9", {Key(1, static_cast<char>(130))}},  // é
      {"\xC2\xBD", {Key(1, static_cast<char>(171))}},  // ½
      {"\xC3\xB7", {Key(1, static_cast<char>(246))}},  // ÷
      {"\xE2\x82\xAC", {}},                            // € has no PC glyph
      {"a\xC3", {Key("a")}},                           // a character cut in half
      {"\xC3"
       "b",
       {Key("b")}},
  };
  for (const auto& c : cases) EXPECT_EQ(keysForText(c.utf8), c.expected) << c.utf8;
}

}  // namespace
}  // namespace qa::window
