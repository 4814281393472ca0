#include "frontends/terminal/cell_choice.h"

#include <algorithm>

#include "console/box_arms.h"

namespace qa::term {

namespace {

// A run of one colour this long or longer is a stroke along that direction; as short as
// kThinRun across it, it is a line (a doubled line is two adjacent pixel lines).
constexpr int kThinRun = 2;
constexpr int kLongRun = 3;

class Pixels {
 public:
  explicit Pixels(const ScreenBuffer& screen) : screen_(screen) {}

  bool is(int x, int y, std::uint8_t color) const {
    return x >= 0 && y >= 0 && x < kPixelWidth && y < kPixelHeight && screen_.pixel(x, y) == color;
  }
  // Pixels of the same colour through (x, y) along (dx, dy), counted up to kLongRun.
  int run(int x, int y, int dx, int dy) const {
    const std::uint8_t color = screen_.pixel(x, y);
    int length = 1;
    for (int step = 1; step < kLongRun && is(x + step * dx, y + step * dy, color); ++step) {
      ++length;
    }
    for (int step = 1; step < kLongRun && is(x - step * dx, y - step * dy, color); ++step) {
      ++length;
    }
    return length;
  }
  bool horizontalLine(int x, int y) const {
    return run(x, y, 0, 1) <= kThinRun && run(x, y, 1, 0) >= kLongRun;
  }
  bool verticalLine(int x, int y) const {
    return run(x, y, 1, 0) <= kThinRun && run(x, y, 0, 1) >= kLongRun;
  }

 private:
  const ScreenBuffer& screen_;
};

// How many lines of `color` cross the boundary between pixel columns `boundary`-1 and
// `boundary` along `length` rows from `start` (with `horizontalBoundary`, between two pixel
// rows along columns): 0, 1, or 2 for two lines or one doubled line.
int crossings(const Pixels& px, std::uint8_t color, int boundary, int start, int length,
              bool horizontalBoundary) {
  int groups = 0;
  int longest = 0;
  int current = 0;
  for (int i = start; i < start + length; ++i) {
    bool crossing;
    if (horizontalBoundary) {
      crossing = px.is(i, boundary - 1, color) && px.is(i, boundary, color) &&
                 (px.verticalLine(i, boundary - 1) || px.verticalLine(i, boundary));
    } else {
      crossing = px.is(boundary - 1, i, color) && px.is(boundary, i, color) &&
                 (px.horizontalLine(boundary - 1, i) || px.horizontalLine(boundary, i));
    }
    if (crossing) {
      if (current == 0) ++groups;
      ++current;
      if (current > longest) longest = current;
    } else {
      current = 0;
    }
  }
  if (groups == 0) return 0;
  return groups > 1 || longest > 1 ? 2 : 1;
}

// A line that ends inside the cell is shown running through it.
BoxArms runLoneArmsThrough(BoxArms a) {
  const bool vertical = a.up != 0 || a.down != 0;
  const bool horizontal = a.left != 0 || a.right != 0;
  if (vertical && !horizontal && !(a.up && a.down)) a.up = a.down = std::max(a.up, a.down);
  if (horizontal && !vertical && !(a.left && a.right)) a.left = a.right = std::max(a.left, a.right);
  return a;
}

// A box character has one style per direction: double wins.
BoxArms oneStylePerDirection(const BoxArms& a) {
  const int vertical = (a.up == 2 || a.down == 2) ? 2 : 1;
  const int horizontal = (a.left == 2 || a.right == 2) ? 2 : 1;
  auto styled = [](int arm, int style) { return arm ? style : 0; };
  return {styled(a.up, vertical), styled(a.down, vertical), styled(a.left, horizontal),
          styled(a.right, horizontal)};
}

// How many of the cell's pixels, from (x0, y0), have each colour.
std::array<int, 16> colorCounts(const ScreenBuffer& screen, int x0, int y0) {
  std::array<int, 16> counts{};
  for (int y = y0; y < y0 + kCellHeight; ++y) {
    for (int x = x0; x < x0 + kCellWidth; ++x) ++counts[screen.pixel(x, y) & 15];
  }
  return counts;
}

// The colour most pixels have; of equal counts, the lowest colour.
std::uint8_t commonestColor(const std::array<int, 16>& counts) {
  std::uint8_t main = 0;
  for (std::uint8_t c = 1; c < 16; ++c) {
    if (counts[c] > counts[main]) main = c;
  }
  return main;
}

// The lines of `color` that leave the cell at (x0, y0) through each of its edges; none through
// the screen's own edges.
BoxArms armsOf(const Pixels& px, std::uint8_t color, int x0, int y0) {
  BoxArms arms;
  if (y0 > 0) arms.up = crossings(px, color, y0, x0, kCellWidth, true);
  if (y0 + kCellHeight < kPixelHeight) {
    arms.down = crossings(px, color, y0 + kCellHeight, x0, kCellWidth, true);
  }
  if (x0 > 0) arms.left = crossings(px, color, x0, y0, kCellHeight, false);
  if (x0 + kCellWidth < kPixelWidth) {
    arms.right = crossings(px, color, x0 + kCellWidth, y0, kCellHeight, false);
  }
  return arms;
}

int strengthOf(const BoxArms& arms) { return arms.up + arms.down + arms.left + arms.right; }

// A cell of pixels from (x0, y0): its commonest colour as background, and the colour whose
// lines cross most of its edges (of equal ones, the commoner) as a box-drawing character.
ShownCell choosePixelCell(const ScreenBuffer& screen, int x0, int y0) {
  const std::array<int, 16> counts = colorCounts(screen, x0, y0);
  const std::uint8_t main = commonestColor(counts);
  const Pixels px(screen);
  ShownCell best{' ', main, main};
  int bestStrength = 0;
  for (std::uint8_t c = 0; c < 16; ++c) {
    if (c == main || counts[c] == 0) continue;
    const BoxArms arms = armsOf(px, c, x0, y0);
    const int strength = strengthOf(arms);
    const bool stronger = strength > bestStrength ||
                          (strength == bestStrength && strength > 0 && counts[c] > counts[best.fg]);
    if (!stronger) continue;
    bestStrength = strength;
    best = {boxCode(arms.up, arms.down, arms.left, arms.right), c, main};
  }
  return best;
}

}  // namespace

std::uint8_t boxCode(int up, int down, int left, int right) {
  const BoxArms found{up, down, left, right};
  if (!found.any()) return ' ';
  const std::uint8_t code = codeWithArms(oneStylePerDirection(runLoneArmsThrough(found)));
  return code ? code : ' ';
}

ShownCell chooseCell(const ScreenBuffer& screen, int row, int col) {
  const Cell& cell = screen.cell(row, col);
  if (screen.mode() == ScreenMode::Text || (cell.hasText && !cell.covered)) {
    return {cell.code, cell.fg, cell.bg};
  }
  return choosePixelCell(screen, (col - 1) * kCellWidth, (row - 1) * kCellHeight);
}

ShownCells composeShownCells(const ScreenBuffer& screen) {
  ShownCells shown;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      shown[(row - 1) * kColumns + (col - 1)] = chooseCell(screen, row, col);
    }
  }
  return shown;
}

std::vector<int> cellsToChoose(const ScreenBuffer& screen, const std::vector<int>& changed) {
  if (screen.mode() == ScreenMode::Text) return changed;
  std::vector<bool> marked(kColumns * kRows, false);
  for (int i : changed) {
    const int row = i / kColumns, col = i % kColumns;
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, kRows - 1); ++r) {
      for (int c = std::max(col - 1, 0); c <= std::min(col + 1, kColumns - 1); ++c) {
        marked[r * kColumns + c] = true;
      }
    }
  }
  std::vector<int> cells;
  for (int i = 0; i < kColumns * kRows; ++i) {
    if (marked[i]) cells.push_back(i);
  }
  return cells;
}

}  // namespace qa::term
