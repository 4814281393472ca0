// The window's pure parts: where the picture stands, what it holds, which keys the program gets.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "console/glyphs.h"
#include "frontends/window/key_map.h"
#include "frontends/window/letterbox.h"
#include "frontends/window/picture_scaler.h"
#include "frontends/window/window_pixels.h"

namespace qa::window {
namespace {

// ---- Letterbox ----

struct LetterboxCase {
  int width, height;
  PixelRect expected;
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

// 85 % of the usable height, rounded down, and 4/3 of that, rounded down; a work area smaller
// than the screen (a panel taken off) counts, and an upright screen is held by its width.
TEST(Letterbox, OpensAt4To3On85PercentOfTheUsableHeight) {
  const LetterboxCase cases[] = {
      {1366, 768, {0, 0, 869, 652}},    {1920, 1080, {0, 0, 1224, 918}},
      {1920, 1053, {0, 0, 1193, 895}},  // a 27-pixel panel off the 1920x1080 screen
      {1600, 1200, {0, 0, 1360, 1020}}, {3840, 2160, {0, 0, 2448, 1836}},
      {800, 600, {0, 0, 680, 510}},     {1024, 768, {0, 0, 869, 652}},
      {1080, 1920, {0, 0, 918, 688}},  // upright: 4/3 of 85 % of 1920 would not fit 1080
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
    const PixelRect r = letterbox(w, h);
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

// ---- WindowPixels ----

TEST(WindowPixels, GraphicsPixelsTakeThePcPalette) {
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  ScreenBuffer screen;
  screen.setMode(ScreenMode::Graphics);
  for (int c = 0; c < 16; ++c) screen.setPixel(c, kPixelHeight - 1, static_cast<std::uint8_t>(c));
  WindowPixels out;
  drawWindowPixels(screen, CursorView{}, out);
  ASSERT_EQ(out.size(), static_cast<std::size_t>(kPixelWidth * kPixelHeight));
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(out[(kPixelHeight - 1) * kPixelWidth + c], expected[c]) << "colour " << c;
  }
  EXPECT_EQ(out[0], expected[0]);
}

class TextPixels : public ::testing::Test {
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
  WindowPixels out;
};

TEST_F(TextPixels, CellsShowTheirGlyphInTheirColours) {
  screen.putChar(1, 1, 'Q', 14, 1);
  screen.putChar(12, 40, 178, 9, 4);
  screen.putChar(25, 80, 201, 15, 2);  // the last cell reaches the picture's corner
  drawWindowPixels(screen, CursorView{}, out);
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

TEST_F(TextPixels, CursorUnderlinesItsCellOnly) {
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
    drawWindowPixels(screen, CursorView{}, out);
    const WindowPixels before = out;
    drawWindowPixels(screen, CursorView{true, 7, 10}, out);
    for (int y = 0; y < kPixelHeight; ++y) {
      for (int x = 0; x < kPixelWidth; ++x) {
        const bool inUnderline = x / kCellWidth == 9 && y / kCellHeight == 6 &&
                                 y % kCellHeight >= kCursorTop && y % kCellHeight <= kCursorBottom;
        const std::uint32_t want = inUnderline ? c.underline : before[y * kPixelWidth + x];
        ASSERT_EQ(out[y * kPixelWidth + x], want) << x << "," << y;
      }
    }
    WindowPixels hidden;
    drawWindowPixels(screen, CursorView{false, 7, 10}, hidden);
    EXPECT_EQ(hidden, before);
  }
}

// ---- Scaling into the window ----

// Window sizes at whole and odd scales, wider and taller than 4:3, and below 640 pixels; the
// desktop's full screens among them.
constexpr std::pair<int, int> kDrawables[] = {{640, 480},   {1280, 960},  {1000, 700},
                                              {1500, 900},  {320, 240},   {2560, 1440},
                                              {1920, 1080}, {1600, 1000}, {1920, 1200}};
// No colour a picture holds.
constexpr std::uint32_t kUnpainted = 0xFF0BADF0;

// A picture in the 16 colours in a pattern that repeats neither along rows nor columns, so a
// pixel that lands in the wrong place shows.
WindowPixels colouredPixels(int seed = 0) {
  WindowPixels p(static_cast<std::size_t>(kPixelWidth) * kPixelHeight);
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) {
      p[y * kPixelWidth + x] = kPalette[(x * 7 + y * 13 + (x * y) / 5 + seed) & 15];
    }
  }
  return p;
}

// The 8-bit channels of a pixel.
std::array<int, 3> channels(std::uint32_t p) {
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}

class Scaling : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    const auto [w, h] = GetParam();
    scaler = PictureScaler(w, h);
    window.assign(static_cast<std::size_t>(w) * h, kUnpainted);
  }
  void paint(const WindowPixels& picture, const PixelRect& area) {
    scaler.paint(picture, area, window.data(), scaler.width());
  }
  std::uint32_t at(int x, int y) const { return window[y * scaler.width() + x]; }
  // How much of the lit rows shows in each drawable row of column x, 0 to 1, for a picture of
  // lit and dark rows.
  double litShare(int x, int y) const { return channels(at(x, y))[0] / 255.0; }

  PictureScaler scaler;
  std::vector<std::uint32_t> window;
};

// The picture fills its place and the bars stay untouched; where the window enlarges the
// picture at least twice each way, the screenshot probe's sampling point of every picture pixel
// shows that pixel's own colour.
TEST_P(Scaling, WholePictureFillsItsPlaceAndKeepsEveryPixelsColour) {
  const WindowPixels picture = colouredPixels();
  paint(picture, {0, 0, kPixelWidth, kPixelHeight});
  const PixelRect& r = scaler.placement();
  EXPECT_EQ(r, letterbox(scaler.width(), scaler.height()));
  for (int y = 0; y < scaler.height(); ++y) {
    for (int x = 0; x < scaler.width(); ++x) {
      const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      ASSERT_EQ(at(x, y) == kUnpainted, !inside) << x << "," << y;
    }
  }
  if (r.w < 2 * kPixelWidth || r.h < 2 * kPixelHeight) return;
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) {
      int dx = 0, dy = 0;
      pictureToDrawable(r, x, y, dx, dy);
      ASSERT_EQ(at(dx, dy), picture[y * kPixelWidth + x]) << x << "," << y;
    }
  }
}

// White and black rows (or columns) in turn.
WindowPixels stripes(bool alongRows) {
  WindowPixels picture(static_cast<std::size_t>(kPixelWidth) * kPixelHeight);
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) {
      picture[y * kPixelWidth + x] = ((alongRows ? y : x) % 2 == 0) ? 0xFFFFFF : 0x000000;
    }
  }
  return picture;
}

// Lit and dark rows in turn, as the shade's dots are: every lit row must show at the same
// height, give or take the soft edge, where nearest-neighbour scaling drew one row a whole
// window pixel (at 640x480 twice) as high as the next. The same for columns.
TEST_P(Scaling, EveryRowAndColumnShowsAtTheSameSize) {
  const PixelRect& r = scaler.placement();
  for (const bool alongRows : {true, false}) {
    SCOPED_TRACE(alongRows ? "rows" : "columns");
    paint(stripes(alongRows), {0, 0, kPixelWidth, kPixelHeight});
    const int count = alongRows ? kPixelHeight : kPixelWidth;
    const int size = alongRows ? r.h : r.w;
    if (size < count) continue;  // a window too small for every row to show
    // Each drawable pixel counts towards the lit picture pixel nearest to its centre.
    std::vector<double> shown(static_cast<std::size_t>(count), 0.0);
    for (int d = 0; d < size; ++d) {
      const double centre = (d + 0.5) * count / size - 0.5;
      int nearest = static_cast<int>(std::lround(centre / 2)) * 2;
      nearest = std::clamp(nearest, 0, count - 2);
      shown[nearest] += alongRows ? litShare(r.x, r.y + d) : litShare(r.x + d, r.y);
    }
    // The first and last lit pixel lose their soft edge at the picture's border.
    double lowest = 1e9, highest = 0;
    for (int s = 2; s + 2 < count; s += 2) {
      lowest = std::min(lowest, shown[s]);
      highest = std::max(highest, shown[s]);
    }
    const double exact = static_cast<double>(size) / count;
    EXPECT_LT(highest - lowest, 0.75) << lowest << " to " << highest << ", exactly " << exact;
    EXPECT_LT(highest / lowest, 1.5) << lowest << " to " << highest;
  }
}

// At a whole multiple of 640 columns every window column is one picture column, unblended:
// the enlargement alone, pixel for pixel. (The rows are alike, so the rows' scale plays no part.)
TEST_P(Scaling, WholeMultiplesArePixelExact) {
  const PixelRect& r = scaler.placement();
  if (r.w % kPixelWidth != 0) return;
  const int scale = r.w / kPixelWidth;
  const WindowPixels pattern = colouredPixels();
  WindowPixels picture(pattern.size());
  for (int y = 0; y < kPixelHeight; ++y) {
    std::copy_n(pattern.begin(), kPixelWidth, picture.begin() + y * kPixelWidth);
  }
  paint(picture, {0, 0, kPixelWidth, kPixelHeight});
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = 0; x < r.w; ++x) ASSERT_EQ(at(r.x + x, y), pattern[x / scale]) << x << "," << y;
  }
}

// A blink repaints only the cursor's cell; the result must be the same pixels as painting the
// whole new picture, and every window pixel that differs lies in the rectangle sent.
TEST_P(Scaling, PaintingAnAreaMatchesPaintingTheWhole) {
  const PixelRect areas[] = {
      {72, 6 * kCellHeight + kCursorTop, kCellWidth, 2},             // an underline
      {0, 0, kCellWidth, kCellHeight},                               // the first cell
      {79 * kCellWidth, 24 * kCellHeight, kCellWidth, kCellHeight},  // the last cell
      {3, 5, 1, 1},
      {0, 0, kPixelWidth, kPixelHeight},
  };
  const WindowPixels before = colouredPixels();
  const WindowPixels changed = colouredPixels(5);
  window.assign(window.size(), kUnpainted);
  paint(before, {0, 0, kPixelWidth, kPixelHeight});
  const std::vector<std::uint32_t> wholeBefore = window;
  for (const PixelRect& area : areas) {
    SCOPED_TRACE(::testing::Message() << area.x << "," << area.y << " " << area.w << "x" << area.h);
    WindowPixels after = before;
    for (int y = area.y; y < area.y + area.h; ++y) {
      for (int x = area.x; x < area.x + area.w; ++x) {
        after[y * kPixelWidth + x] = changed[y * kPixelWidth + x];
      }
    }
    window.assign(window.size(), kUnpainted);
    paint(after, {0, 0, kPixelWidth, kPixelHeight});
    const std::vector<std::uint32_t> wholeAfter = window;

    window = wholeBefore;
    paint(after, area);
    const PixelRect sent = scaler.cover(area);
    for (int y = 0; y < scaler.height(); ++y) {
      for (int x = 0; x < scaler.width(); ++x) {
        const bool inSent =
            x >= sent.x && x < sent.x + sent.w && y >= sent.y && y < sent.y + sent.h;
        const std::size_t i = static_cast<std::size_t>(y) * scaler.width() + x;
        if (wholeAfter[i] != wholeBefore[i]) {
          ASSERT_TRUE(inSent) << x << "," << y;
        }
        // Asserted where it fails only: millions of passing assertions cost seconds under the
        // sanitizers.
        if (window[i] != wholeAfter[i]) {
          ASSERT_EQ(window[i], wholeAfter[i]) << x << "," << y;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Drawables, Scaling, ::testing::ValuesIn(kDrawables));

TEST(ScaledCell, CoversItsBlockAndItsSoftEdgesInTheWindow) {
  // At twice 640x480 a cell is 16 pixels wide, exactly, and 14 * 960 / 350 = 38.4 rows high,
  // and the rows where it blends into the cells above and below are its own too.
  const PictureScaler scaler(1280, 960);
  EXPECT_EQ(scaler.cover({0, 0, kCellWidth, kCellHeight}), (PixelRect{0, 0, 16, 39}));
  EXPECT_EQ(scaler.cover({kCellWidth, kCellHeight, kCellWidth, kCellHeight}),
            (PixelRect{16, 38, 16, 39}));
  EXPECT_EQ(scaler.cover({0, 0, kPixelWidth, kPixelHeight}), (PixelRect{0, 0, 1280, 960}));
  const PictureScaler wide(1500, 900);  // bars of 150 pixels on each side
  EXPECT_EQ(wide.cover({0, 0, 1, 1}).x, 150);
  EXPECT_EQ(wide.cover({0, 0, 0, 5}), PixelRect{});
  EXPECT_EQ(PictureScaler(0, 0).cover({0, 0, 8, 14}), PixelRect{});
}

// A blink repaints only the underline, and the picture then reads as if drawn whole.
TEST(WindowPixels, UpdatingTheUnderlineGivesTheWholeDrawing) {
  ScreenBuffer screen;
  screen.clear(1, 14);
  screen.putChar(7, 10, 'x', 14, 1);
  const CursorView cursor{true, 7, 10};
  WindowPixels off, on;
  drawWindowPixels(screen, CursorView{}, off);
  drawWindowPixels(screen, cursor, on);
  ScreenPixels colors;
  rasterize(screen, colors);
  const CursorMark mark = markCursor(screen, cursor, colors);
  WindowPixels blinking = off;
  updateWindowPixels(colors, &mark, mark.area, blinking);
  EXPECT_EQ(blinking, on);
  updateWindowPixels(colors, nullptr, mark.area, blinking);
  EXPECT_EQ(blinking, off);
}

// ---- Keys ----

struct PressCase {
  SDL_Keycode code;
  Uint16 mods;
  std::optional<Key> expected;
};

TEST(KeyMap, KeysWithoutTextFollowTheConsoleTable) {
  const PressCase cases[] = {
      {SDLK_RETURN, KMOD_NONE, Key::character(13)},
      {SDLK_KP_ENTER, KMOD_NUM, Key::character(13)},
      {SDLK_BACKSPACE, KMOD_NONE, Key::character(8)},
      {SDLK_TAB, KMOD_NONE, Key::character(9)},
      {SDLK_ESCAPE, KMOD_NONE, Key::character(27)},
      {SDLK_UP, KMOD_NONE, Key::extended(72)},
      {SDLK_DOWN, KMOD_NONE, Key::extended(80)},
      {SDLK_LEFT, KMOD_NONE, Key::extended(75)},
      {SDLK_RIGHT, KMOD_NONE, Key::extended(77)},
      {SDLK_HOME, KMOD_NONE, Key::extended(71)},
      {SDLK_END, KMOD_NONE, Key::extended(79)},
      {SDLK_PAGEUP, KMOD_NONE, Key::extended(73)},
      {SDLK_PAGEDOWN, KMOD_NONE, Key::extended(81)},
      {SDLK_INSERT, KMOD_NONE, Key::extended(82)},
      {SDLK_DELETE, KMOD_NONE, Key::extended(83)},
      {SDLK_F1, KMOD_NONE, Key::extended(59)},
      {SDLK_F10, KMOD_NONE, Key::extended(68)},
      {SDLK_F11, KMOD_NONE, Key::extended(133)},
      {SDLK_F12, KMOD_NONE, Key::extended(134)},
      // The keypad moves the cursor without Num Lock and types (through text input) with it.
      {SDLK_KP_8, KMOD_NONE, Key::extended(72)},
      {SDLK_KP_3, KMOD_NONE, Key::extended(81)},
      {SDLK_KP_0, KMOD_NONE, Key::extended(82)},
      {SDLK_KP_PERIOD, KMOD_NONE, Key::extended(83)},
      {SDLK_KP_8, KMOD_NUM, std::nullopt},
      {SDLK_KP_5, KMOD_NONE, std::nullopt},
      // Characters arrive as text input, not as presses.
      {SDLK_a, KMOD_NONE, std::nullopt},
      {SDLK_3, KMOD_SHIFT, std::nullopt},
      {SDLK_LSHIFT, KMOD_NONE, std::nullopt},
      // Alt with a digit or a letter is a key without a character, as on the PC; AltGr types.
      {SDLK_1, KMOD_LALT, Key::extended(120)},
      {SDLK_0, KMOD_RALT, Key::extended(129)},
      {SDLK_q, KMOD_LALT | KMOD_SHIFT, Key::extended(16)},
      {SDLK_m, KMOD_LALT, Key::extended(50)},
      {SDLK_MINUS, KMOD_LALT, std::nullopt},
      {SDLK_q, KMOD_RALT | KMOD_MODE, std::nullopt},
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

TEST(KeyMap, ModifiersOtherThanShiftAndAltGrTypeNothing) {
  EXPECT_FALSE(withoutText(KMOD_NONE));
  EXPECT_FALSE(withoutText(KMOD_SHIFT | KMOD_NUM | KMOD_CAPS));
  EXPECT_FALSE(withoutText(KMOD_RALT | KMOD_MODE));
  EXPECT_TRUE(withoutText(KMOD_LALT));
  EXPECT_TRUE(withoutText(KMOD_LCTRL));
  EXPECT_TRUE(withoutText(KMOD_RGUI | KMOD_SHIFT));
}

struct TextCase {
  const char* utf8;
  std::vector<Key> expected;
};

TEST(KeyMap, TypedTextBecomesCp437) {
  const TextCase cases[] = {
      {"3", {Key::character('3')}},
      {"ny", {Key::character('n'), Key::character('y')}},
      {"\xC3\xA9", {Key::character(130)}},  // é
      {"\xC2\xBD", {Key::character(171)}},  // ½
      {"\xC3\xB7", {Key::character(246)}},  // ÷
      {"\xE2\x82\xAC", {}},                 // € has no PC glyph
      {"a\xC3", {Key::character('a')}},     // a character cut in half
      {"\xC3"
       "b",
       {Key::character('b')}},
      {"\xC1\x81"
       "c",
       {Key::character('c')}},  // an overlong 'A' types nothing
  };
  for (const auto& c : cases) EXPECT_EQ(keysForText(c.utf8), c.expected) << c.utf8;
}

}  // namespace
}  // namespace qa::window
