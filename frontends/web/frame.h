// What the canvas shows: the screen as 640x350 RGBA pixels, remembered between pictures so that
// only the pixel rows that changed are sent to the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/screen_buffer.h"

namespace qa::web {

// The 16 attribute colours of the EGA/VGA palette as 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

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

 private:
  void render(const ScreenBuffer& screen);

  std::vector<std::uint8_t> colors_;
  std::vector<std::uint8_t> shown_;
  std::vector<std::uint8_t> rgba_;
  bool anyShown_ = false;
};

}  // namespace qa::web
