#include "console/raster.h"

#include "console/glyphs.h"

namespace qa {

void rasterize(const ScreenBuffer& screen, ColorFrame& out) {
  if (screen.mode() == ScreenMode::Graphics) {
    out = screen.pixels();
    return;
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      const Cell& cell = screen.cell(row, col);
      const Glyph& g = glyph(cell.code);
      std::uint8_t* top = &out[(row - 1) * kCellHeight * kPixelWidth + (col - 1) * kCellWidth];
      for (int y = 0; y < kCellHeight; ++y) {
        std::uint8_t* line = top + y * kPixelWidth;
        for (int x = 0; x < kCellWidth; ++x) line[x] = (g[y] & (0x80 >> x)) ? cell.fg : cell.bg;
      }
    }
  }
}

void drawCursor(const ScreenBuffer& screen, const CursorView& cursor, ColorFrame& out) {
  if (!cursor.visible || cursor.row < 1 || cursor.row > kRows || cursor.col < 1 ||
      cursor.col > kColumns) {
    return;
  }
  const Cell& cell = screen.cell(cursor.row, cursor.col);
  const int left = (cursor.col - 1) * kCellWidth;
  const int top = (cursor.row - 1) * kCellHeight;
  for (int y = kCursorTop; y <= kCursorBottom; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      std::uint8_t& p = out[(top + y) * kPixelWidth + left + x];
      std::uint8_t color = cell.fg & 15;
      if (screen.mode() == ScreenMode::Graphics && color == p) color ^= 15;
      p = color;
    }
  }
}

}  // namespace qa
