#include "frontends/terminal/cell_writer.h"

#include <algorithm>
#include <utility>

#include "console/utf8.h"

namespace qa::term {

namespace {

// Colours after a reset of the attributes: the terminal's own, none of the palette's.
constexpr TerminalColors kDefaultColors{-1, -1, false, false};

// SGR 38 and 48 with 2: a foreground or background given as red, green, blue.
constexpr int kForegroundRgb = 38;
constexpr int kBackgroundRgb = 48;
// The console's colours, all of which go out as RGB.
constexpr int kDirectPalette = 16;

// The console's colour that the terminal's palette entry `color` stands for, as RGB.
std::string directColorSequence(int which, short color) {
  const std::uint32_t rgb = consoleRgb(color);
  return "\x1b[" + std::to_string(which) + ";2;" + std::to_string((rgb >> 16) & 0xFF) + ";" +
         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF) + "m";
}

}  // namespace

CellWriter::CellWriter(TerminalCaps caps, const std::array<char32_t, 256>& glyphs, bool unicode)
    : caps_(std::move(caps)), glyphs_(glyphs), unicode_(unicode) {}

void CellWriter::setLayout(int rows, int cols, int originRow, int originCol) {
  rows_ = rows;
  cols_ = cols;
  originRow_ = originRow;
  originCol_ = originCol;
  forget();
}

bool CellWriter::setMonochromeMonitor(bool monochrome) {
  if (monochrome == monochromeMonitor_) return false;
  monochromeMonitor_ = monochrome;
  forget();
  return true;
}

bool CellWriter::directColors() const { return caps_.directColor && !monochromeMonitor_; }

int CellWriter::paletteShown() const {
  // As RGB every one of the console's 16 colours reaches the terminal, whatever its palette.
  return directColors() ? kDirectPalette : caps_.paletteSize;
}

TerminalColors CellWriter::colorsOf(const ShownCell& cell) const {
  return mapColors(cell.fg, cell.bg, paletteShown(), monochromeMonitor_);
}

void CellWriter::forget() {
  known_ = false;
  row_ = col_ = -1;
  colorsKnown_ = false;
  cursorVisible_ = -1;
}

void CellWriter::draw(const ShownCells& shown, const std::vector<int>& cells,
                      const CursorView& cursor, std::string& out) {
  // A picture that changes most of a screen the console fills, a new screen cleared in its
  // colours most often, costs less as a cleared screen and what stands on it.
  const bool mostChanged = cells.size() * 4 > shown.size() * 3;
  if (!known_ || (mostChanged && coversTerminal() && caps_.erasesInBackground)) {
    drawWhole(shown, cursor, out);
    return;
  }
  drawCells(shown, cells, cursor, out);
}

void CellWriter::drawCells(const ShownCells& shown, const std::vector<int>& cells,
                           const CursorView& cursor, std::string& out) {
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const int i = cells[k];
    const int row = originRow_ + i / kColumns, col = originCol_ + i % kColumns;
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) continue;
    if (caps_.scrollsAtLastCell && row == rows_ - 1 && col == cols_ - 1) continue;
    const ShownCell& cell = shown[i];
    bridgeGap(shown, row, col, out);
    moveTo(row, col, out);
    setColors(colorsOf(cell), out);
    if (const int run = erasableRun(shown, cells, k); run > 0) {
      // The erase leaves the cursor where it stands.
      out +=
          col + run == cols_ && !caps_.eraseLine.empty() ? caps_.eraseLine : caps_.eraseChars(run);
      k += static_cast<std::size_t>(run) - 1;
      continue;
    }
    putGlyph(glyphs_[cell.code], out);
    // After the last column the terminal waits to wrap: where its cursor stands is its own.
    col_ = col + 1 < cols_ ? col + 1 : -1;
    if (col_ < 0) row_ = -1;
  }
  const int cursorRow = originRow_ + cursor.row - 1, cursorCol = originCol_ + cursor.col - 1;
  const bool cursorShown =
      cursor.visible && cursorRow >= 0 && cursorRow < rows_ && cursorCol >= 0 && cursorCol < cols_;
  setCursorVisible(cursorShown, out);
  if (cursorShown) moveTo(cursorRow, cursorCol, out);
}

int CellWriter::erasableRun(const ShownCells& shown, const std::vector<int>& cells,
                            std::size_t k) const {
  if (!caps_.eraseChars) return 0;
  const ShownCell& first = shown[cells[k]];
  const TerminalColors colors = colorsOf(first);
  const bool defaultColors = colors.fg < 0 && colors.bg < 0;
  if (glyphs_[first.code] != U' ' || colors.reverse ||
      !(caps_.erasesInBackground || defaultColors)) {
    return 0;
  }
  const int row = cells[k] / kColumns;
  std::size_t end = k + 1;
  while (end < cells.size() && cells[end] == cells[end - 1] + 1 && cells[end] / kColumns == row &&
         glyphs_[shown[cells[end]].code] == U' ' && shown[cells[end]].bg == first.bg &&
         colorsOf(shown[cells[end]]) == colors) {
    ++end;
  }
  const int run = static_cast<int>(end - k);
  const int col = originCol_ + cells[k] % kColumns;
  if (col + run == cols_ && !caps_.eraseLine.empty()) {
    return static_cast<int>(caps_.eraseLine.size()) < run ? run : 0;
  }
  // After an erase the cursor stands at the run's start: a cell right after it needs a move.
  std::size_t cost = caps_.eraseChars(run).size();
  if (end < cells.size() && cells[end] == cells[end - 1] + 1) {
    cost += caps_.moveTo(originRow_ + row, col + run).size();
  }
  return cost < static_cast<std::size_t>(run) ? run : 0;
}

bool CellWriter::coversTerminal() const {
  return originRow_ <= 0 && originCol_ == 0 && cols_ == kColumns && rows_ <= kRows - originRow_;
}

void CellWriter::drawWhole(const ShownCells& shown, const CursorView& cursor, std::string& out) {
  // Where the console covers the whole terminal and erasing paints the background, the screen
  // is cleared in the colours of the commonest blank; elsewhere the cleared screen keeps the
  // terminal's own colours around the console.
  TerminalColors blank{-1, -1, false, false};
  if (coversTerminal() && caps_.erasesInBackground) {
    std::array<int, 256> counts{};
    for (const ShownCell& cell : shown) {
      if (glyphs_[cell.code] == U' ') ++counts[(cell.fg & 15) * 16 + (cell.bg & 15)];
    }
    const auto commonest =
        static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    const TerminalColors colors =
        mapColors(static_cast<std::uint8_t>(commonest / 16),
                  static_cast<std::uint8_t>(commonest % 16), paletteShown(), monochromeMonitor_);
    if (counts[commonest] > 0 && !colors.reverse) blank = colors;
  }
  clearIn(blank, out);
  known_ = true;
  // The colours of every pair of the 16, mapped once rather than once a cell.
  std::array<TerminalColors, 256> colorsOfPair;
  for (int pair = 0; pair < 256; ++pair) {
    colorsOfPair[static_cast<std::size_t>(pair)] =
        mapColors(static_cast<std::uint8_t>(pair / 16), static_cast<std::uint8_t>(pair % 16),
                  paletteShown(), monochromeMonitor_);
  }
  std::vector<int> cells;
  for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
    const ShownCell& cell = shown[static_cast<std::size_t>(i)];
    const std::size_t pair = (cell.fg & 15U) * 16U + (cell.bg & 15U);
    if (glyphs_[cell.code] != U' ' || !(colorsOfPair[pair] == blank)) cells.push_back(i);
  }
  drawCells(shown, cells, cursor, out);
}

void CellWriter::writeLine(int row, const std::string& text, std::string& out) {
  moveTo(row, 0, out);
  setColors(kDefaultColors, out);
  const std::string shown = text.substr(0, static_cast<std::size_t>(cols_));
  out += shown;
  col_ = static_cast<int>(shown.size()) < cols_ ? static_cast<int>(shown.size()) : -1;
  if (col_ < 0) row_ = -1;
}

void CellWriter::clear(std::string& out) { clearIn(kDefaultColors, out); }

void CellWriter::clearIn(const TerminalColors& colors, std::string& out) {
  // The reset first, so the cleared screen takes the terminal's own colours or `colors`.
  out += caps_.resetAttributes;
  colors_ = kDefaultColors;
  colorsKnown_ = true;
  setCursorVisible(false, out);
  setColors(colors, out);
  out += caps_.clearScreen;
  row_ = col_ = 0;
  known_ = false;
}

void CellWriter::bridgeGap(const ShownCells& shown, int row, int col, std::string& out) {
  if (row != row_ || col <= col_ || col_ < originCol_) return;
  // Cells the terminal shows already, written again in the colours in force, cost less than a
  // move over them when they are few.
  std::string gap;
  for (int c = col_; c < col; ++c) {
    const ShownCell& cell = shown[(row - originRow_) * kColumns + (c - originCol_)];
    if (!(colorsOf(cell) == colors_)) return;
    putGlyph(glyphs_[cell.code], gap);
  }
  if (gap.size() >= caps_.moveTo(row, col).size()) return;
  out += gap;
  col_ = col;
}

void CellWriter::moveTo(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  if (row == row_ && col == col_ - 1 && !caps_.cursorLeft.empty()) {
    out += caps_.cursorLeft;
  } else {
    out += caps_.moveTo(row, col);
  }
  row_ = row;
  col_ = col;
}

void CellWriter::setColors(const TerminalColors& want, std::string& out) {
  if (colorsKnown_ && want == colors_) return;
  // Bold and reverse end only with a reset of all attributes, colours with them.
  if (!colorsKnown_ || (colors_.bold && !want.bold) || (colors_.reverse && !want.reverse) ||
      (want.fg < 0 && colors_.fg >= 0) || (want.bg < 0 && colors_.bg >= 0)) {
    out += caps_.resetAttributes;
    colors_ = kDefaultColors;
  }
  if (want.bold && !colors_.bold) out += caps_.bold;
  if (want.reverse && !colors_.reverse) out += caps_.reverse;
  const bool direct = directColors();
  if (want.fg >= 0 && want.fg != colors_.fg) {
    out += direct ? directColorSequence(kForegroundRgb, want.fg) : caps_.setForeground(want.fg);
  }
  if (want.bg >= 0 && want.bg != colors_.bg) {
    out += direct ? directColorSequence(kBackgroundRgb, want.bg) : caps_.setBackground(want.bg);
  }
  colors_ = want;
  colorsKnown_ = true;
}

void CellWriter::setCursorVisible(bool visible, std::string& out) {
  if (cursorVisible_ == (visible ? 1 : 0)) return;
  out += visible ? caps_.cursorShown : caps_.cursorHidden;
  cursorVisible_ = visible ? 1 : 0;
}

void CellWriter::putGlyph(char32_t c, std::string& out) const {
  if (unicode_) {
    appendUtf8(out, c);
  } else {
    out.push_back(static_cast<char>(c < 0x80 ? c : U'?'));
  }
}

}  // namespace qa::term
