// The screen as a PC monitor shows it: one attribute colour per pixel, the palette that turns
// those colours into light, and the line-entry cursor's underline.
#pragma once

#include <array>
#include <cstdint>

#include "console/device.h"
#include "console/pixel_rect.h"
#include "console/screen_buffer.h"

namespace qa {

// The 16 attribute colours as the PC's colour monitors showed them, as 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The line-entry cursor is an underline on the two scan lines just above the cell's bottom
// one, where the EGA put it in its 14-line cells.
constexpr int kCursorTop = 11;
constexpr int kCursorBottom = 12;
constexpr int kCursorRows = kCursorBottom - kCursorTop + 1;

// The pixels of the cell at `row`, `col` (counted from 1).
inline PixelRect cellArea(int row, int col) {
  return {(col - 1) * kCellWidth, (row - 1) * kCellHeight, kCellWidth, kCellHeight};
}

// The cursor as the monitor shows it: where its underline stands and the colour of each of
// its pixels, left to right and top line first.
struct CursorMark {
  bool visible = false;
  int row = 1;
  int col = 1;
  PixelRect area;
  std::array<std::uint8_t, kCellWidth * kCursorRows> colors{};
  bool operator==(const CursorMark&) const = default;
};

// Text screens are drawn cell by cell with the 8x14 glyphs; the graphics screen is its
// framebuffer.
void rasterize(const ScreenBuffer& screen, ScreenPixels& out);
// One text cell with its glyph.
void rasterizeCell(const ScreenBuffer& screen, int row, int col, ScreenPixels& out);

// The cursor takes the colour of its cell's text; on the graphics screen, where that may be
// the colour already under it in `picture`, the opposite colour, so the learner always sees
// where typing goes. Not visible when the cursor is hidden or off the screen.
CursorMark markCursor(const ScreenBuffer& screen, const CursorView& cursor,
                      const ScreenPixels& picture);

}  // namespace qa
