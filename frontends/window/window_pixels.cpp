/*
 * Palette indexes become colours inside one clipped rectangle, then the cursor's pixels go over
 * them, so a pass without a lit cursor erases it.
 */
#include "frontends/window/window_pixels.h"

#include <algorithm>

namespace qa::window {

void drawWindowPixels(const ScreenBuffer& screen, const CursorView& cursor, WindowPixels& out) {
  ScreenPixels frame;
  rasterize(screen, frame);
  const CursorMark mark = markCursor(screen, cursor, frame);
  updateWindowPixels(frame, &mark, {0, 0, kPixelWidth, kPixelHeight}, out);
}

void updateWindowPixels(const ScreenPixels& colors, const CursorMark* litCursor,
                        const PixelRect& area, WindowPixels& out) {
  // At an unchanged size this keeps the old pixels, so those outside `area` survive.
  out.resize(colors.size());
  // An `x` of -3 with `w` 10 covers columns 0 to 6.
  const int left = std::max(area.x, 0), right = std::min(area.x + area.w, kPixelWidth);
  const int top = std::max(area.y, 0), bottom = std::min(area.y + area.h, kPixelHeight);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      out[y * kPixelWidth + x] = kPalette[colors[y * kPixelWidth + x] & 15];
    }
  }
  if (litCursor == nullptr || !litCursor->visible) return;
  const PixelRect& mark = litCursor->area;
  for (int y = std::max(top, mark.y); y < std::min(bottom, mark.y + mark.h); ++y) {
    for (int x = std::max(left, mark.x); x < std::min(right, mark.x + mark.w); ++x) {
      // Counted from the mark's own corner, not the clipped start: an area beginning two columns
      // into the mark starts at colour 2.
      out[y * kPixelWidth + x] =
          kPalette[litCursor->colors[(y - mark.y) * kCellWidth + x - mark.x]];
    }
  }
}

}  // namespace qa::window
