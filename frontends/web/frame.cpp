#include "frontends/web/frame.h"

#include <algorithm>
#include <cstring>

#include "console/glyphs.h"

namespace qa::web {

namespace {

constexpr std::size_t kPixels = static_cast<std::size_t>(kPixelWidth) * kPixelHeight;

}  // namespace

Frame::Frame() : colors_(kPixels), shown_(kPixels), rgba_(kPixels * 4, 255) {}

void Frame::render(const ScreenBuffer& screen) {
  if (screen.mode() == ScreenMode::Graphics) {
    // Text printed on the graphics screen has already painted its cells into the framebuffer.
    std::memcpy(colors_.data(), screen.pixels().data(), kPixels);
    return;
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      const Cell& cell = screen.cell(row, col);
      const Glyph& g = glyph(cell.code);
      const std::uint8_t fg = cell.fg & 15;
      const std::uint8_t bg = cell.bg & 15;
      std::uint8_t* top =
          &colors_[((row - 1) * kCellHeight) * kPixelWidth + (col - 1) * kCellWidth];
      for (int gy = 0; gy < kCellHeight; ++gy) {
        std::uint8_t* line = top + gy * kPixelWidth;
        for (int gx = 0; gx < kCellWidth; ++gx) line[gx] = (g[gy] & (0x80 >> gx)) ? fg : bg;
      }
    }
  }
}

RowSpan Frame::update(const ScreenBuffer& screen) {
  render(screen);
  RowSpan span{kPixelHeight, 0};
  for (int y = 0; y < kPixelHeight; ++y) {
    const std::uint8_t* now = &colors_[y * kPixelWidth];
    std::uint8_t* before = &shown_[y * kPixelWidth];
    if (anyShown_ && std::memcmp(now, before, kPixelWidth) == 0) continue;
    std::memcpy(before, now, kPixelWidth);
    std::uint8_t* out = &rgba_[static_cast<std::size_t>(y) * kPixelWidth * 4];
    for (int x = 0; x < kPixelWidth; ++x) {
      const std::uint32_t rgb = kPalette[now[x] & 15];
      out[4 * x] = static_cast<std::uint8_t>(rgb >> 16);
      out[4 * x + 1] = static_cast<std::uint8_t>(rgb >> 8);
      out[4 * x + 2] = static_cast<std::uint8_t>(rgb);
    }
    span.first = std::min(span.first, y);
    span.end = y + 1;
  }
  anyShown_ = true;
  return span;
}

CursorPicture drawCursor(const ScreenBuffer& screen, const Frame& frame, const CursorView& cursor) {
  CursorPicture picture;
  const int row = std::clamp(cursor.row, 1, kRows);
  const int col = std::clamp(cursor.col, 1, kColumns);
  picture.x = (col - 1) * kCellWidth;
  picture.y = (row - 1) * kCellHeight + kCursorTop;
  const std::uint8_t text = screen.cell(row, col).fg & 15;
  std::uint8_t* out = picture.rgba.data();
  for (int y = 0; y < kCursorRows; ++y) {
    for (int x = 0; x < kCellWidth; ++x, out += 4) {
      std::uint8_t color = text;
      if (screen.mode() == ScreenMode::Graphics &&
          kPalette[color] == kPalette[frame.colorAt(picture.x + x, picture.y + y)]) {
        color ^= 15;
      }
      const std::uint32_t rgb = kPalette[color];
      out[0] = static_cast<std::uint8_t>(rgb >> 16);
      out[1] = static_cast<std::uint8_t>(rgb >> 8);
      out[2] = static_cast<std::uint8_t>(rgb);
      out[3] = 255;
    }
  }
  return picture;
}

}  // namespace qa::web
