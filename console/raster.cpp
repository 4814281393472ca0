/*
 * Turns a screen buffer into pixels, and works out the cursor's underline separately without
 * drawing it into them.
 */
#include "console/raster.h"

namespace qa {

void rasterizeCell(const ScreenBuffer& screen, int row, int col, ScreenPixels& out) {
  paintGlyph(screen.cell(row, col), row, col, out);
}

void rasterize(const ScreenBuffer& screen, ScreenPixels& out) {
  // In text mode putChar changes only the cells, so the buffer's pixels hold no glyphs to copy.
  if (screen.mode() == ScreenMode::Graphics) {
    out = screen.pixels();
    return;
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) rasterizeCell(screen, row, col, out);
  }
}

CursorMark markCursor(const ScreenBuffer& screen, const CursorView& cursor,
                      const ScreenPixels& picture) {
  CursorMark mark;
  if (!cursor.visible || cursor.row < 1 || cursor.row > kRows || cursor.col < 1 ||
      cursor.col > kColumns) {
    // Hidden and off-screen cursors give the same default mark, so Presenter::present finds no
    // change between them.
    return mark;
  }
  mark.visible = true;
  mark.row = cursor.row;
  mark.col = cursor.col;
  mark.area = {(cursor.col - 1) * kCellWidth, (cursor.row - 1) * kCellHeight + kCursorTop,
               kCellWidth, kCursorRows};
  const std::uint8_t text = screen.cell(cursor.row, cursor.col).fg & 15;
  for (int y = 0; y < kCursorRows; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const std::uint8_t under = picture[(mark.area.y + y) * kPixelWidth + mark.area.x + x];
      std::uint8_t color = text;
      // Decided pixel by pixel: text colour 7 over 7 becomes 8. Text mode ignores `under`, as
      // Presenter may not have painted that cell yet.
      if (screen.mode() == ScreenMode::Graphics && color == (under & 15)) color ^= 15;
      mark.colors[y * kCellWidth + x] = color;
    }
  }
  return mark;
}

}  // namespace qa
