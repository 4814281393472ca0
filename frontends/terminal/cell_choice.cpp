#include "frontends/terminal/cell_choice.h"

#include <algorithm>

namespace qa::term {

namespace {

// Arms of a box-drawing character: 0 none, 1 single, 2 double.
struct BoxShape {
  std::uint8_t code;
  std::uint8_t up, down, left, right;
};

constexpr BoxShape kBoxShapes[] = {
    {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
    {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
    {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
    {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
    {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
    {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
    {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
    {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
};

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

}  // namespace

std::uint8_t boxCode(int up, int down, int left, int right) {
  if (!up && !down && !left && !right) return ' ';
  // A line that ends inside the cell is shown running through it.
  if ((up || down) && !(up && down) && !left && !right) up = down = up | down;
  if ((left || right) && !(left && right) && !up && !down) left = right = left | right;
  // A box character has one style per direction: double wins.
  const int vertical = (up == 2 || down == 2) ? 2 : 1;
  const int horizontal = (left == 2 || right == 2) ? 2 : 1;
  auto styled = [](int arm, int style) { return arm ? style : 0; };
  const int u = styled(up, vertical), d = styled(down, vertical);
  const int l = styled(left, horizontal), r = styled(right, horizontal);
  for (const BoxShape& shape : kBoxShapes) {
    if (shape.up == u && shape.down == d && shape.left == l && shape.right == r) {
      return shape.code;
    }
  }
  return ' ';
}

ShownCell chooseCell(const ScreenBuffer& screen, int row, int col) {
  const Cell& cell = screen.cell(row, col);
  if (screen.mode() == ScreenMode::Text || (cell.hasText && !cell.covered)) {
    return {cell.code, cell.fg, cell.bg};
  }
  const int x0 = (col - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  std::array<int, 16> counts{};
  for (int y = y0; y < y0 + kCellHeight; ++y) {
    for (int x = x0; x < x0 + kCellWidth; ++x) ++counts[screen.pixel(x, y) & 15];
  }
  std::uint8_t main = 0;
  for (std::uint8_t c = 1; c < 16; ++c) {
    if (counts[c] > counts[main]) main = c;
  }

  const Pixels px(screen);
  ShownCell best{' ', main, main};
  int bestStrength = 0;
  for (std::uint8_t c = 0; c < 16; ++c) {
    if (c == main || counts[c] == 0) continue;
    const int up = y0 > 0 ? crossings(px, c, y0, x0, kCellWidth, true) : 0;
    const int down = y0 + kCellHeight < kPixelHeight
                         ? crossings(px, c, y0 + kCellHeight, x0, kCellWidth, true)
                         : 0;
    const int left = x0 > 0 ? crossings(px, c, x0, y0, kCellHeight, false) : 0;
    const int right = x0 + kCellWidth < kPixelWidth
                          ? crossings(px, c, x0 + kCellWidth, y0, kCellHeight, false)
                          : 0;
    const int strength = up + down + left + right;
    if (strength > bestStrength ||
        (strength == bestStrength && strength > 0 && counts[c] > counts[best.fg])) {
      bestStrength = strength;
      best = {boxCode(up, down, left, right), c, main};
    }
  }
  return best;
}

Frame composeFrame(const ScreenBuffer& screen) {
  Frame frame;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      frame[(row - 1) * kColumns + (col - 1)] = chooseCell(screen, row, col);
    }
  }
  return frame;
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
