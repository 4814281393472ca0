// What the canvas shows: the screen as 640x350 RGBA pixels, remembered between pictures so that
// only the pixel rows that changed are sent to the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "console/device.h"
#include "console/raster.h"
#include "console/screen_buffer.h"

namespace qa::web {

// Pixel rows [first, end) of the picture.
struct RowSpan {
  int first = 0;
  int end = 0;
  bool empty() const { return first >= end; }
};

class Frame {
 public:
  Frame();

  // Draws the screen as the monitor shows it (text cells with their glyphs, or the graphics
  // framebuffer) and returns the rows that differ from the previous picture; the first picture
  // is all rows.
  RowSpan update(const ScreenBuffer& screen);

  // 640x350 pixels, four bytes each (red, green, blue, 255), top row first.
  const std::uint8_t* rgba() const { return rgba_.data(); }
  // The attribute colour shown at a pixel.
  std::uint8_t colorAt(int x, int y) const { return shown_[y * kPixelWidth + x]; }

 private:
  std::unique_ptr<ColorFrame> colors_;
  std::vector<std::uint8_t> shown_;
  std::vector<std::uint8_t> rgba_;
  bool anyShown_ = false;
};

constexpr int kCursorRows = kCursorBottom - kCursorTop + 1;

// The cursor's pixels as RGBA bytes, left to right and top row first.
struct CursorPicture {
  int x = 0;
  int y = 0;
  std::array<std::uint8_t, kCellWidth * kCursorRows * 4> rgba{};
  bool operator==(const CursorPicture&) const = default;
};

// The cursor takes the colour of its cell's text; on the graphics screen, where that may be the
// colour already under it, the opposite colour, so the learner always sees where typing goes.
CursorPicture drawCursor(const ScreenBuffer& screen, const Frame& frame, const CursorView& cursor);

}  // namespace qa::web
