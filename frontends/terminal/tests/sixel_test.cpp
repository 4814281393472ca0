#include "frontends/terminal/sixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>

#include "console/screen_buffer.h"

namespace qa::term {
namespace {

// The terminal's pixels as a small sixel decoder leaves them: the colour register of each
// pixel, -1 where no image painted one, and the registers' colours in percent. Like Konsole, it
// starts every image with no register set, and where `fillsLastBand`, paints the rows of an
// image's last band below its height black.
struct Canvas {
  static constexpr int kWidth = 1700;
  static constexpr int kHeight = 1000;
  std::vector<int> pixels = std::vector<int>(kWidth * kHeight, -1);
  std::map<int, std::array<int, 3>> registers;
  int images = 0;
  bool fillsLastBand = false;
  int at(int x, int y) const { return pixels[y * kWidth + x]; }
};

// Reads a number at `i`, moving past it; 0 where there is none.
int number(std::string_view s, std::size_t& i) {
  int n = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
    n = n * 10 + (s[i++] - '0');
  return n;
}

// Cells of 12x24 pixels, as xterm with DejaVu Sans Mono at 14 pt has them.
constexpr int kCellW = 12;
constexpr int kCellH = 24;

// The cursor moves as the tests' terminal type writes them, rows and columns from 1.
std::string moveTo(int row, int col) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

// After '#': selects colour register `color`, and sets it where RGB values follow.
void readColour(std::string_view bytes, std::size_t& i, int& color, Canvas& canvas) {
  color = number(bytes, i);
  if (bytes[i] != ';') return;
  std::array<int, 4> v{};
  for (int& n : v) {
    ++i;
    n = number(bytes, i);
  }
  ASSERT_EQ(v[0], 2) << "colours are given in RGB";
  canvas.registers[color] = {v[1], v[2], v[3]};
}

// Where the next sixel goes: its column, the top row of its band, its colour register.
struct Pen {
  int& x;
  int y;
  int color;
};

// The sixel `c` (after '!', the count and then the sixel) painted at the pen, which moves on.
void paintSixels(char c, std::string_view bytes, std::size_t& i, Pen pen, Canvas& canvas) {
  int count = 1;
  char sixel = c;
  if (c == '!') {
    count = number(bytes, i);
    sixel = bytes[i++];
  }
  ASSERT_TRUE(sixel >= '?' && sixel <= '~') << "not a sixel: " << int(sixel);
  ASSERT_TRUE(canvas.registers.count(pen.color)) << "register " << pen.color << " not defined";
  for (int k = 0; k < count; ++k, ++pen.x) {
    for (int bit = 0; bit < 6; ++bit) {
      if ((sixel - '?') & (1 << bit)) {
        canvas.pixels[(pen.y + bit) * Canvas::kWidth + pen.x] = pen.color;
      }
    }
  }
}

// After '"': the raster attributes, the last two the image's width and height.
void readRaster(std::string_view bytes, std::size_t& i, std::array<int, 4>& raster) {
  for (int& n : raster) {
    n = number(bytes, i);
    if (bytes[i] == ';') ++i;
  }
}

// The rows of an image's last band below its height, black.
void fillLastBand(Canvas& canvas, int left, int top, int width, int height) {
  for (int v = height; v % 6 != 0; ++v) {
    for (int u = 0; u < width; ++u) canvas.pixels[(top + v) * Canvas::kWidth + left + u] = 0;
  }
}

// Paints every image in `bytes` onto `canvas`, each from the cell the cursor was moved to
// before it (cells of `cellW` x `cellH`).
void decode(std::string_view bytes, Canvas& canvas, int cellW = kCellW, int cellH = kCellH) {
  for (std::size_t start = bytes.find("\x1bP"); start != std::string_view::npos;
       start = bytes.find("\x1bP", start + 1)) {
    const std::size_t move = bytes.rfind("\x1b[", start);
    ASSERT_NE(move, std::string_view::npos) << "an image without a cursor move";
    std::size_t m = move + 2;
    const int row = number(bytes, m) - 1;
    ASSERT_EQ(bytes[m++], ';');
    const int col = number(bytes, m) - 1;
    ASSERT_TRUE(row >= 0 && col >= 0) << "an image off the window";
    ASSERT_EQ(bytes[m], 'H');
    std::size_t i = bytes.find('q', start) + 1;
    const std::size_t end = bytes.find("\x1b\\", i);
    ASSERT_NE(end, std::string_view::npos) << "an image without its end";
    ++canvas.images;
    canvas.registers.clear();
    const int left = col * cellW;
    int x = left, y = row * cellH, color = 0;
    std::array<int, 4> raster{};
    while (i < end) {
      const char c = bytes[i++];
      if (c == '"') {
        readRaster(bytes, i, raster);
      } else if (c == '#') {
        readColour(bytes, i, color, canvas);
      } else if (c == '$') {
        x = left;
      } else if (c == '-') {
        x = left;
        y += 6;
      } else {
        paintSixels(c, bytes, i, {x, y, color}, canvas);
      }
      if (::testing::Test::HasFatalFailure()) return;
    }
    if (canvas.fillsLastBand) fillLastBand(canvas, left, row * cellH, raster[2], raster[3]);
  }
}

// A screen in all 16 colours: stripes, a line at every slope, and text in every colour.
ScreenBuffer colourfulScreen() {
  ScreenBuffer screen;
  screen.setMode(ScreenMode::Graphics);
  screen.clear(1);
  for (int c = 0; c < 16; ++c)
    screen.box(c * 40, 300, c * 40 + 39, 349, static_cast<std::uint8_t>(c));
  for (int c = 0; c < 16; ++c)
    screen.line(320, 150, c * 40, c % 2 ? 0 : 299, static_cast<std::uint8_t>(c));
  for (int c = 0; c < 16; ++c) {
    for (int col = 1; col <= 5; ++col) {
      screen.putChar(2 + c, col + c * 5 % 70, static_cast<std::uint8_t>('A' + col),
                     static_cast<std::uint8_t>(c), static_cast<std::uint8_t>((c + 5) % 16));
    }
  }
  return screen;
}

ScreenPixels frameOf(const ScreenBuffer& screen) {
  ScreenPixels frame{};
  rasterize(screen, frame);
  return frame;
}

// Every pixel of `frame` shows as its colour's register, `scale` times enlarged at `place`.
void expectShown(const Canvas& canvas, const ScreenPixels& frame, const SixelPlacement& place) {
  const int scale = place.width / kPixelWidth;
  int wrong = 0;
  for (int y = 0; y < place.height; ++y) {
    for (int x = 0; x < place.width; ++x) {
      const int want = frame[(y / scale) * kPixelWidth + x / scale];
      if (canvas.at(place.x + x, place.y + y) != want && ++wrong < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << canvas.at(place.x + x, place.y + y)
                      << ", not " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Every pixel of the window but its last two rows is painted, black around the picture, and
// none below them.
void expectWindowPainted(const Canvas& canvas, const SixelPlacement& place,
                         const SixelLayout& layout) {
  const int width = layout.cols * layout.cellWidth, height = layout.rows * layout.cellHeight;
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inPicture =
          x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
      const int got = canvas.at(x, y);
      const bool painted = y >= height - 2 * layout.cellHeight ? got == -1
                           : inPicture                         ? got >= 0
                                                               : got == 0;
      if (!painted && ++wrong < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << got;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(SixelWriter, RoundTripOfTheWholeScreenWithItsColours) {
  const ScreenPixels frame = frameOf(colourfulScreen());
  SixelWriter picture(moveTo);
  picture.setLayout({8, 14, 27, 80});
  std::string bytes;
  picture.draw(frame, bytes);
  Canvas canvas;
  decode(bytes, canvas, 8, 14);
  EXPECT_EQ(canvas.images, 1);
  expectShown(canvas, frame, picture.placement());
  // Nothing painted outside the picture.
  EXPECT_EQ(canvas.at(kPixelWidth, 0), -1);
  EXPECT_EQ(canvas.at(0, kPixelHeight), -1);
  // Each register holds its colour to the percent.
  ASSERT_EQ(canvas.registers.size(), 16u);
  for (const auto& [reg, rgb] : canvas.registers) {
    for (int k = 0; k < 3; ++k) {
      const int want = static_cast<int>((kPalette[reg] >> (16 - 8 * k)) & 0xFF);
      EXPECT_NEAR(rgb[k] * 255 / 100.0, want, 255 / 200.0) << "register " << reg;
    }
  }
}

TEST(SixelWriter, EnlargedByWholeNumbersAndCentred) {
  const ScreenPixels frame = frameOf(colourfulScreen());
  // Cells of 12x24 (xterm with DejaVu Sans Mono at 14 pt) hold the picture once; 20x36 twice.
  for (const SixelLayout layout : {SixelLayout{12, 24, 29, 90}, SixelLayout{20, 36, 26, 80}}) {
    SCOPED_TRACE(layout.cellWidth);
    SixelWriter picture(moveTo);
    picture.setLayout(layout);
    std::string bytes;
    picture.draw(frame, bytes);
    Canvas canvas;
    decode(bytes, canvas, layout.cellWidth, layout.cellHeight);
    expectShown(canvas, frame, picture.placement());
    expectWindowPainted(canvas, picture.placement(), layout);
  }
}

// A window larger than the largest picture the terminal takes: the images keep within it,
// around the picture in the window's middle.
TEST(SixelWriter, NoImageLargerThanTheTerminalTakes) {
  const ScreenPixels frame = frameOf(colourfulScreen());
  SixelWriter picture(moveTo);
  picture.setLayout({12, 20, 45, 120, 1000, 1000});
  EXPECT_EQ(picture.placement(), (SixelPlacement{400, 255, 640, 350}));
  std::string bytes;
  picture.draw(frame, bytes);
  for (std::size_t at = bytes.find("\"1;1;"); at != std::string::npos;
       at = bytes.find("\"1;1;", at + 1)) {
    std::size_t i = at + 5;
    const int width = number(bytes, i);
    ++i;
    EXPECT_LE(width, 1000);
    EXPECT_LE(number(bytes, i), 1000);
  }
  Canvas canvas;
  decode(bytes, canvas, 12, 20);
  expectShown(canvas, frame, picture.placement());
}

TEST(SixelWriter, OnlyTheChangedCellsAreSentAgain) {
  ScreenBuffer screen = colourfulScreen();
  SixelWriter picture(moveTo);
  picture.setLayout({kCellW, kCellH, 27, 80});
  std::string first;
  picture.draw(frameOf(screen), first);
  Canvas canvas;
  decode(first, canvas);
  EXPECT_EQ(canvas.images, 1) << "the first picture is one image of all its rows";

  std::string same;
  picture.draw(frameOf(screen), same);
  EXPECT_EQ(same, "") << "an unchanged picture sends nothing";

  // One character typed in the middle of the screen: console cell (20, 40), pixels x 312 to
  // 319 and y 266 to 279, at 160,125 in the terminal: its row 16 (pixels 384 to 407), column 39.
  screen.putChar(20, 40, '7', 15, 1);
  const ScreenPixels typed = frameOf(screen);
  std::string keystroke;
  picture.draw(typed, keystroke);
  EXPECT_EQ(keystroke.substr(0, keystroke.find("\x1bP")), moveTo(16, 39));
  EXPECT_NE(keystroke.find("\"1;1;12;24"), std::string::npos) << "one cell of 12x24 pixels";
  decode(keystroke, canvas);
  EXPECT_EQ(canvas.images, 2);
  expectShown(canvas, typed, picture.placement());
  EXPECT_LT(keystroke.size(), 1024u);

  // Changes on two rows far apart are two images; rows next to each other are one.
  screen.putChar(2, 3, 'x', 14, 1);
  screen.putChar(24, 70, 'y', 14, 1);
  screen.putChar(24, 71, 'z', 14, 1);
  const ScreenPixels apart = frameOf(screen);
  std::string two;
  picture.draw(apart, two);
  decode(two, canvas);
  EXPECT_EQ(canvas.images, 4);
  expectShown(canvas, apart, picture.placement());
}

// Only the rows that changed are scaled again; the terminal ends up with the same pixels as
// from the new picture sent whole, at 1:1, enlarged and scaled down.
TEST(SixelWriter, ChangesScaledAloneShowAsTheWholePictureDoes) {
  // Cells of 8x17 are Konsole's with its default font.
  for (const SixelLayout layout : {SixelLayout{12, 24, 26, 80}, SixelLayout{20, 36, 26, 80},
                                   SixelLayout{6, 12, 26, 80}, SixelLayout{8, 17, 26, 80}}) {
    SCOPED_TRACE(layout.cellWidth);
    ScreenBuffer screen = colourfulScreen();
    SixelWriter picture(moveTo);
    picture.setLayout(layout);
    std::string bytes;
    picture.draw(frameOf(screen), bytes);
    screen.putChar(20, 40, '7', 15, 1);
    screen.line(10, 3, 200, 3, 14);
    picture.draw(frameOf(screen), bytes);
    Canvas changed;
    changed.fillsLastBand = true;
    decode(bytes, changed, layout.cellWidth, layout.cellHeight);

    SixelWriter whole(moveTo);
    whole.setLayout(layout);
    std::string once;
    whole.draw(frameOf(screen), once);
    Canvas fresh;
    fresh.fillsLastBand = true;
    decode(once, fresh, layout.cellWidth, layout.cellHeight);
    EXPECT_TRUE(changed.pixels == fresh.pixels);
  }
}

TEST(SixelWriter, ScaledDownPictureKeepsOnePixelLines) {
  ScreenBuffer screen;
  screen.setMode(ScreenMode::Graphics);
  screen.clear(1);
  screen.line(0, 101, 639, 101, 15);
  screen.line(333, 0, 333, 349, 14);
  SixelWriter picture(moveTo);
  // Cells of 6x12 hold 480x300 pixels.
  picture.setLayout({6, 12, 27, 80});
  const SixelPlacement& place = picture.placement();
  EXPECT_EQ(place, (SixelPlacement{0, 19, 480, 262}));
  std::string bytes;
  picture.draw(frameOf(screen), bytes);
  Canvas canvas;
  decode(bytes, canvas, 6, 12);
  const int lineY = place.y + 101 * place.height / kPixelHeight,
            lineX = 333 * place.width / kPixelWidth;
  for (int x = 0; x < place.width; x += 7) {
    EXPECT_NE(canvas.at(x, lineY), 1) << "the white line is lost at x " << x;
  }
  for (int y = place.y; y < place.y + place.height; y += 7) {
    EXPECT_NE(canvas.at(lineX, y), 1) << "the yellow line is lost at y " << y;
  }
  EXPECT_EQ(canvas.at(lineX + 5, lineY + 5), 1);
}

struct PlaceCase {
  const char* name;
  SixelLayout layout;
  SixelPlacement place;
};
// Test names and failures show the case by its name.
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class SixelPlacing : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SixelPlacing, FitsTheWindow) {
  EXPECT_EQ(placePicture(GetParam().layout), GetParam().place);
}

const PlaceCase kPlaces[] = {
    // Cells and window: width, height, rows, columns, and the largest picture.
    {"ExactCells", {8, 14, 27, 80, 0, 0}, {0, 0, 640, 350}},
    // 25 rows of 14 pixels hold 350 exactly, but a picture on the last two rows would scroll
    // the screen: 24 rows of 26, scaled down.
    {"OffTheLastTwoRows", {8, 14, 26, 80, 0, 0}, {13, 0, 614, 336}},
    {"CentredInTheWindow", {12, 24, 25, 80, 0, 0}, {160, 101, 640, 350}},
    {"FootAtItsDefaultSize", {7, 14, 33, 99, 0, 0}, {26, 42, 640, 350}},
    {"KonsoleAtItsDefaultSize", {8, 17, 28, 110, 0, 0}, {120, 46, 640, 350}},
    {"TwiceWhereItFits", {16, 28, 27, 80, 0, 0}, {0, 0, 1280, 700}},
    {"LargeWindowTwice", {12, 24, 40, 120, 0, 0}, {80, 106, 1280, 700}},
    {"WidthDecidesTheScale", {17, 60, 26, 80, 0, 0}, {40, 370, 1280, 700}},
    {"ShortWindowScalesDown", {8, 15, 24, 80, 0, 0}, {18, 0, 603, 330}},
    {"NarrowCellsScaleDown", {6, 14, 26, 80, 0, 0}, {0, 37, 480, 262}},
    {"LowCellsScaleDown", {8, 10, 26, 80, 0, 0}, {101, 0, 438, 240}},
    {"LargestPictureLimitsTheScale", {16, 28, 26, 80, 1000, 1000}, {320, 161, 640, 350}},
};

INSTANTIATE_TEST_SUITE_P(Terminal, SixelPlacing, ::testing::ValuesIn(kPlaces),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace qa::term
