/*
 * Turns the screen into RGB pixels through the palette and finds the box around whatever differs
 * between two such pictures.
 */
#include "frontends/window/picture.h"

#include <algorithm>

namespace qa::window {

void drawPicture(const ScreenBuffer& screen, const CursorView& cursor, Picture& out) {
  ColorFrame frame;
  rasterize(screen, frame);
  drawCursor(screen, cursor, frame);
  out.resize(frame.size());
  // The mask keeps the index within the palette's 16 colours.
  for (std::size_t i = 0; i < frame.size(); ++i) out[i] = kPalette[frame[i] & 15];
}

Rect changedArea(const Picture& a, const Picture& b) {
  const std::size_t whole = static_cast<std::size_t>(kPixelWidth) * kPixelHeight;
  if (a.size() != whole || b.size() != whole) return {0, 0, kPixelWidth, kPixelHeight};
  int left = kPixelWidth, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < kPixelHeight; ++y) {
    const std::uint32_t* rowA = a.data() + y * kPixelWidth;
    const std::uint32_t* rowB = b.data() + y * kPixelWidth;
    if (std::equal(rowA, rowA + kPixelWidth, rowB)) continue;
    if (top < 0) top = y;
    bottom = y;
    // This row is known to differ, so both scans stop at a differing pixel without a bounds check.
    int first = 0;
    while (rowA[first] == rowB[first]) ++first;
    int last = kPixelWidth - 1;
    while (rowA[last] == rowB[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return {};
  // The edges are inclusive, hence the + 1: one changed pixel at (5, 7) gives {5, 7, 1, 1}.
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace qa::window
