#include "frontends/terminal/short_window.h"

#include <gtest/gtest.h>

#include <string>

namespace qa::term {
namespace {

// Rows `first` to `last` (from 1) hold text; `cursorRow` 0 for no cursor.
ShownCells textOn(int first, int last) {
  ShownCells cells{};
  for (int row = first; row <= last; ++row) cells[(row - 1) * kColumns + 5].code = 'x';
  return cells;
}

TEST(ShortWindow, TheRowsThatHoldTextShowWhereTheyFit) {
  const struct {
    const char* name;
    int first, last, cursorRow, rows;
    std::optional<int> origin;
  } cases[] = {
      {"a console's worth of rows", 1, 25, 0, 25, 0},
      {"blank", 1, 0, 0, 23, 0},
      {"within the top rows", 3, 22, 0, 23, 0},
      {"the top row blank", 2, 24, 0, 23, -1},
      {"the bottom rows blank", 1, 23, 0, 23, 0},
      {"the cursor on the bottom row", 3, 20, 25, 23, -2},
      {"one row too many", 1, 24, 0, 23, std::nullopt},
      {"one row short, every row in use: rows 2 to 25", 1, 25, 0, 24, -1},
      {"much lower", 1, 25, 0, 20, std::nullopt},
      {"a title on few rows", 10, 14, 0, 10, -4},
  };
  for (const auto& c : cases) {
    const CursorView cursor{c.cursorRow > 0, c.cursorRow, 1};
    EXPECT_EQ(shortWindowOrigin(textOn(c.first, c.last), cursor, c.rows), c.origin) << c.name;
  }
}

// A blank row holds something where its background is not the screen's, whatever colour the
// screen's own is: the commonest among the blanks.
TEST(ShortWindow, ABackgroundOtherThanTheScreensIsInUse) {
  ShownCells cells = textOn(1, 1);
  for (ShownCell& cell : cells) cell.bg = 1;
  EXPECT_EQ(shortWindowOrigin(cells, {}, 23), 0);
  cells[(kRows - 1) * kColumns + 79] = {' ', 7, 4};
  EXPECT_EQ(shortWindowOrigin(cells, {}, 23), std::nullopt);
  EXPECT_EQ(shortWindowOrigin(cells, {}, 24), -1);
  // A code drawn as a blank, in the screen's background, is a blank.
  cells[(kRows - 1) * kColumns + 79] = {0, 7, 1};
  EXPECT_EQ(shortWindowOrigin(cells, {}, 23), 0);
}

}  // namespace
}  // namespace qa::term
