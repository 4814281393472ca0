#include "frontends/terminal/short_window.h"

#include <algorithm>

#include "frontends/terminal/glyph_stand_ins.h"

namespace qa::term {

std::optional<int> shortWindowOrigin(const ShownCells& cells, const CursorView& cursor, int rows) {
  if (rows >= kRows) return 0;
  if (rows <= 0) return std::nullopt;
  // The first and last console rows in use, counted from 1.
  int first = kRows + 1, last = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      if (displayChar(cells[(row - 1) * kColumns + col].code, false) != U' ') {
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
