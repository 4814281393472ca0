#include "frontends/window/picture.h"

#include "console/glyphs.h"

namespace qa::window {

namespace {

void drawCell(const Cell& cell, int row, int col, Picture& out) {
  const Glyph& g = glyph(cell.code);
  const std::uint32_t fg = kPalette[cell.fg & 15];
  const std::uint32_t bg = kPalette[cell.bg & 15];
  const int left = (col - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint32_t* line = &out[(top + y) * kPixelWidth + left];
    for (int x = 0; x < kCellWidth; ++x) line[x] = (g[y] & (0x80 >> x)) ? fg : bg;
  }
}

}  // namespace

void drawScreen(const ScreenBuffer& screen, Picture& out) {
  out.resize(kPixelWidth * kPixelHeight);
  if (screen.mode() == ScreenMode::Graphics) {
    const auto& pixels = screen.pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = kPalette[pixels[i] & 15];
    return;
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) drawCell(screen.cell(row, col), row, col, out);
  }
}

void drawCursor(const ScreenBuffer& screen, const CursorView& cursor, Picture& out) {
  if (!cursor.visible || cursor.row < 1 || cursor.row > kRows || cursor.col < 1 ||
      cursor.col > kColumns) {
    return;
  }
  const Cell& cell = screen.cell(cursor.row, cursor.col);
  const int left = (cursor.col - 1) * kCellWidth;
  const int top = (cursor.row - 1) * kCellHeight;
  for (int y = kCursorTop; y <= kCursorBottom; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      std::uint32_t& p = out[(top + y) * kPixelWidth + left + x];
      std::uint8_t color = cell.fg & 15;
      if (screen.mode() == ScreenMode::Graphics && kPalette[color] == p) color ^= 15;
      p = kPalette[color];
    }
  }
}

}  // namespace qa::window
