// What a terminal shows for each console cell: a character and its two colours.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/screen_buffer.h"

namespace qa::term {

// A cell as the terminal shows it: a CP437 code in PC colours.
struct ShownCell {
  std::uint8_t code = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const ShownCell&) const = default;
};

using ShownCells = std::array<ShownCell, kColumns * kRows>;

// The cell at `row`, `col` (counted from 1). On the text screen and where text was printed
// last on the graphics screen, the printed character. A cell of pixels only shows its most
// common colour as background and, in the colour of the lines, the box-drawing character of
// the thin lines that leave it through its edges.
ShownCell chooseCell(const ScreenBuffer& screen, int row, int col);

// Every cell of the screen.
ShownCells composeShownCells(const ScreenBuffer& screen);

// The cells to choose anew after `changed` (indexes, row by row) changed. A cell of pixels
// shows lines that run on across its edges, so on the graphics screen its neighbours are
// chosen anew with it.
std::vector<int> cellsToChoose(const ScreenBuffer& screen, const std::vector<int>& changed);

// The box-drawing code for arms up, down, left and right, each 0 (none), 1 (single) or
// 2 (double); a space when there are none.
std::uint8_t boxCode(int up, int down, int left, int right);

}  // namespace qa::term
