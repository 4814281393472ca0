// What the canvas shows: the monitor's picture as 640x350 RGBA pixels, brought up to date row by
// row where a picture changed, and the cursor's underline, which the page blinks by itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "console/raster.h"
#include "console/screen_buffer.h"

namespace qa::web {

// Pixel rows [first, end) of the picture.
struct RowSpan {
  int first = 0;
  int end = 0;
  bool empty() const { return first >= end; }
};

// The rows a changed area of the picture lies in.
inline RowSpan rowsOf(const PixelRect& area) {
  return area.empty() ? RowSpan{} : RowSpan{area.y, area.y + area.h};
}

class CanvasPixels {
 public:
  CanvasPixels();

  // Takes `rows` of the monitor's colours.
  void update(const ScreenPixels& colors, RowSpan rows);

  // 640x350 pixels, four bytes each (red, green, blue, 255), top row first; a row holds its
  // picture once update() has taken it.
  const std::uint8_t* rgba() const { return reinterpret_cast<const std::uint8_t*>(pixels_.get()); }

 private:
  std::unique_ptr<std::uint32_t[]> pixels_;
};

// The cursor's pixels as RGBA bytes, left to right and top row first.
struct CursorPixels {
  int x = 0;
  int y = 0;
  std::array<std::uint8_t, kCellWidth * kCursorRows * 4> rgba{};
  bool operator==(const CursorPixels&) const = default;
};

CursorPixels drawCursor(const CursorMark& mark);

}  // namespace qa::web
