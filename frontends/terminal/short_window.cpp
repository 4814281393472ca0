#include "frontends/terminal/short_window.h"

#include <algorithm>
#include <array>

#include "frontends/terminal/glyph_stand_ins.h"

namespace qa::term {

namespace {

// Whether the cell shows as a blank: a space, or a code drawn as one.
bool blank(const ShownCell& cell) { return displayChar(cell.code, false) == U' '; }

// The screen's own background: the commonest among its blanks; none on a screen without one.
int screenBackground(const ShownCells& cells) {
  std::array<int, 16> counts{};
  for (const ShownCell& cell : cells) {
    if (blank(cell)) ++counts[cell.bg & 15];
  }
  const auto commonest = std::max_element(counts.begin(), counts.end());
  return *commonest > 0 ? static_cast<int>(commonest - counts.begin()) : -1;
}

}  // namespace

std::optional<int> shortWindowOrigin(const ShownCells& cells, const CursorView& cursor, int rows) {
  if (rows >= kRows) return 0;
  if (rows <= 0) return std::nullopt;
  // The first and last console rows in use, counted from 1: a character, or a blank in another
  // background than the screen's (a bar of colour shows as much as text).
  const int background = screenBackground(cells);
  int first = kRows + 1, last = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const ShownCell& cell = cells[(row - 1) * kColumns + col];
      if (!blank(cell) || (cell.bg & 15) != background) {
        first = std::min(first, row);
        last = std::max(last, row);
        break;
      }
    }
  }
  if (cursor.visible && cursor.row >= 1 && cursor.row <= kRows) {
    first = std::min(first, cursor.row);
    last = std::max(last, cursor.row);
  }
  if (last == 0) return 0;
  if (last - first + 1 > rows) {
    // One row short, the rows up to the bottom one show, where line entry that scrolls the
    // console types: the top row, a title at most, is what goes.
    if (rows == kRows - 1) return -1;
    return std::nullopt;
  }
  // The first console row shown: 1 where the rows in use are within the top ones.
  const int shown = std::max(1, last - rows + 1);
  return 1 - shown;
}

}  // namespace qa::term
