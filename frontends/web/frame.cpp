#include "frontends/web/frame.h"

#include <algorithm>
#include <cstring>

namespace qa::web {

namespace {

constexpr std::size_t kPixels = static_cast<std::size_t>(kPixelWidth) * kPixelHeight;

}  // namespace

Frame::Frame()
    : colors_(std::make_unique<ColorFrame>()), shown_(kPixels), rgba_(kPixels * 4, 255) {}

RowSpan Frame::update(const ScreenBuffer& screen) {
  rasterize(screen, *colors_);
  RowSpan span{kPixelHeight, 0};
  for (int y = 0; y < kPixelHeight; ++y) {
    const std::uint8_t* now = &(*colors_)[y * kPixelWidth];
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
