/*
 * Turns palette colours into RGBA bytes, for rows of the picture and for the cursor; putColor
 * writes red, green and blue but not the fourth byte, so its callers see to alpha themselves.
 */
#include "frontends/web/frame.h"

namespace qa::web {

namespace {

constexpr std::size_t kPixels = static_cast<std::size_t>(kPixelWidth) * kPixelHeight;

void putColor(std::uint8_t color, std::uint8_t* out) {
  const std::uint32_t rgb = kPalette[color & 15];
  out[0] = static_cast<std::uint8_t>(rgb >> 16);
  out[1] = static_cast<std::uint8_t>(rgb >> 8);
  out[2] = static_cast<std::uint8_t>(rgb);
}

}  // namespace

// Sets alpha to 255 once for the whole picture, since update() leaves it alone. Row 2 starts at
// byte 2 * 640 * 4 = 5120.
Frame::Frame() : rgba_(kPixels * 4, 255) {}

void Frame::update(const ColorFrame& colors, RowSpan rows) {
  for (int y = rows.first; y < rows.end; ++y) {
    std::uint8_t* out = &rgba_[static_cast<std::size_t>(y) * kPixelWidth * 4];
    for (int x = 0; x < kPixelWidth; ++x) putColor(colors[y * kPixelWidth + x], out + 4 * x);
  }
}

CursorPicture drawCursor(const CursorMark& mark) {
  CursorPicture picture;
  picture.x = mark.area.x;
  picture.y = mark.area.y;
  std::uint8_t* out = picture.rgba.data();
  for (std::uint8_t color : mark.colors) {
    putColor(color, out);
    out[3] = 255;
    out += 4;
  }
  return picture;
}

}  // namespace qa::web
