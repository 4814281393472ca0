/*
 * Drives a presenter with successive states of a screen buffer and checks the damage that
 * present() reports against what was drawn in between. The first present() of a new presenter
 * reports the whole screen, so the tests spend that call before the one they measure. Cell changes
 * and cursor changes are reported in separate fields. The picture the presenter keeps is checked
 * too, against one rasterized in full.
 */
#include "console/presenter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qa {
namespace {

constexpr int kCells = kColumns * kRows;
const PixelRect kWholePicture{0, 0, kPixelWidth, kPixelHeight};

// Rows and columns count from 1 and pixels from 0, hence the subtractions: cell (7, 10) starts at
// x = 9 * kCellWidth, and its underline at y = 6 * kCellHeight + kCursorTop.
PixelRect underline(int row, int col) {
  return {(col - 1) * kCellWidth, (row - 1) * kCellHeight + kCursorTop, kCellWidth, kCursorRows};
}

TEST(Presenter, SendsOnlyWhatChanged) {
  ScreenBuffer screen;
  Presenter presenter;
  EXPECT_EQ(presenter.present(screen, {}).cells.size(), static_cast<std::size_t>(kCells));
  EXPECT_TRUE(presenter.present(screen, {}).empty());
  screen.putChar(2, 5, 'a', 7, 0);
  screen.putChar(25, 80, ' ', 7, 1);
  const Damage& damage = presenter.present(screen, {});
  // Cell indices count from 0 along the rows: (2, 5) is 1 * kColumns + 4, and (25, 80) is the last
  // cell.
  EXPECT_EQ(damage.cells, (std::vector<int>{kColumns + 4, kCells - 1}));
  EXPECT_EQ(damage.area, unite(cellArea(2, 5), cellArea(25, 80)));
  EXPECT_FALSE(damage.cursorChanged);
  EXPECT_TRUE(presenter.present(screen, {}).empty());
  // After forget() an unchanged screen counts as wholly new again.
  presenter.forget();
  EXPECT_EQ(presenter.present(screen, {}).cells.size(), static_cast<std::size_t>(kCells));
}

TEST(Presenter, PictureIsTheScreenAsTheMonitorShowsIt) {
  ScreenBuffer screen;
  screen.putChar(3, 7, 'Q', 14, 1);
  Presenter presenter;
  presenter.present(screen, {});
  screen.putChar(12, 40, 178, 9, 4);
  presenter.present(screen, {});
  // The reference is drawn from scratch, so a picture patched by two calls must not differ from it
  // in any pixel.
  ScreenPixels whole;
  rasterize(screen, whole);
  EXPECT_EQ(presenter.screenPixels(), whole);
  screen.setMode(ScreenMode::Graphics);
  screen.box(10, 10, 200, 100, 12);
  EXPECT_EQ(presenter.present(screen, {}).area, kWholePicture);
  EXPECT_EQ(presenter.screenPixels(), screen.pixels());
}

TEST(Presenter, GraphicsDamageBoundsEveryDifferingPixel) {
  struct Case {
    std::vector<std::pair<int, int>> changed;
    PixelRect expected;
    std::vector<int> cells;
  };
  // Areas are x, y, width, height. For (10, 3) and (2, 9), x runs from 2 to 10 and y from 3 to 9,
  // which gives {2, 3, 9, 7}; the two pixels lie in neighbouring cells, listed in ascending order.
  const Case cases[] = {
      {{}, {}, {}},
      {{{5, 7}}, {5, 7, 1, 1}, {0}},
      {{{10, 3}, {2, 9}}, {2, 3, 9, 7}, {0, 1}},
      {{{0, 0}, {kPixelWidth - 1, kPixelHeight - 1}}, kWholePicture, {0, kCells - 1}},
  };
  for (const Case& c : cases) {
    ScreenBuffer screen;
    screen.setMode(ScreenMode::Graphics);
    for (int y = 0; y < kPixelHeight; y += 3) screen.line(0, y, kPixelWidth - 1, y, 2);
    Presenter presenter;
    EXPECT_EQ(presenter.present(screen, {}).area, kWholePicture);
    // Flipping the lowest bit gives a different colour whatever was there: on a drawn line, 2
    // becomes 3.
    for (auto [x, y] : c.changed) screen.setPixel(x, y, screen.pixel(x, y) ^ 1);
    const Damage& damage = presenter.present(screen, {});
    EXPECT_EQ(damage.area, c.expected) << c.changed.size() << " pixels";
    EXPECT_EQ(damage.cells, c.cells) << c.changed.size() << " pixels";
  }
}

// What a cursor that appears, moves or goes changes: the two scan lines of its underline where
// it was and where it is, not the screen.
TEST(Presenter, CursorChangesOnlyItsUnderline) {
  ScreenBuffer screen;
  screen.clear(1, 14);
  Presenter presenter;
  presenter.present(screen, {});
  // Each step starts from the cursor the one before it left, so their order matters. Hiding the
  // cursor at (7, 11) damages the underline it had there, while moving it hidden to (3, 3) damages
  // nothing.
  const struct {
    CursorView cursor;
    bool changed;
    PixelRect area;
  } steps[] = {
      {{true, 7, 10}, true, underline(7, 10)},
      {{true, 7, 10}, false, {}},
      {{true, 7, 11}, true, unite(underline(7, 10), underline(7, 11))},
      {{false, 7, 11}, true, underline(7, 11)},
      {{false, 3, 3}, false, {}},
      {{true, 30, 1}, false, {}},  // off the screen: nothing to show
  };
  for (const auto& step : steps) {
    const Damage& damage = presenter.present(screen, step.cursor);
    EXPECT_TRUE(damage.cells.empty());
    EXPECT_TRUE(damage.area.empty());
    EXPECT_EQ(damage.cursorChanged, step.changed) << step.cursor.row << "," << step.cursor.col;
    EXPECT_EQ(damage.cursorArea, step.area) << step.cursor.row << "," << step.cursor.col;
  }
}

// The screen is filled with fg on bg before the cursor shows; underline is the colour expected in
// the whole mark. That is fg, except for 1 on 1 in graphics, where 14 is expected.
struct CursorCase {
  const char* name;
  ScreenMode mode;
  std::uint8_t fg, bg;
  std::uint8_t underline;
};

TEST(Presenter, CursorTakesItsCellsTextColourSeenAgainstWhatIsUnder) {
  const CursorCase cases[] = {
      {"text", ScreenMode::Text, 14, 1, 14},
      // On the graphics screen a cursor in the cell's own background colour would vanish.
      {"graphics, colour of the cell", ScreenMode::Graphics, 1, 1, 14},
      {"graphics", ScreenMode::Graphics, 15, 1, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenBuffer screen;
    screen.setMode(c.mode);
    screen.clear(c.bg, c.fg);
    Presenter presenter;
    presenter.present(screen, CursorView{true, 7, 10});
    const CursorMark& mark = presenter.cursor();
    EXPECT_TRUE(mark.visible);
    EXPECT_EQ(mark.area, underline(7, 10));
    for (std::uint8_t color : mark.colors) ASSERT_EQ(color, c.underline);
    // The cursor turns with the cell's colours.
    screen.putChar(7, 10, ' ', 4, c.bg);
    EXPECT_TRUE(presenter.present(screen, CursorView{true, 7, 10}).cursorChanged);
  }
}

}  // namespace
}  // namespace qa
