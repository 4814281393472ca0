#include "frontends/web/canvas_pixels.h"

#include <bit>
#include <cstring>

namespace qa::web {

namespace {

constexpr std::size_t kPixels = static_cast<std::size_t>(kPixelWidth) * kPixelHeight;

// A palette colour as one whole pixel, its bytes red, green, blue and 255 in memory order.
constexpr std::uint32_t rgbaPixel(std::uint32_t rgb) {
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  if constexpr (std::endian::native == std::endian::little) {
    return 0xFF000000u | b << 16 | g << 8 | r;
  } else {
    return r << 24 | g << 16 | b << 8 | 0xFFu;
  }
}

constexpr auto kRgbaPalette = [] {
  std::array<std::uint32_t, kPalette.size()> pixels{};
  for (std::size_t i = 0; i < kPalette.size(); ++i) pixels[i] = rgbaPixel(kPalette[i]);
  return pixels;
}();

void putColors(const std::uint8_t* colors, std::size_t count, std::uint32_t* out) {
  for (std::size_t i = 0; i < count; ++i) out[i] = kRgbaPalette[colors[i] & 15];
}

}  // namespace

// Every row is written before the page is given it, so the pixels start as they are.
CanvasPixels::CanvasPixels() : pixels_(new std::uint32_t[kPixels]) {}

void CanvasPixels::update(const ScreenPixels& colors, RowSpan rows) {
  if (rows.empty()) return;
  const std::size_t first = static_cast<std::size_t>(rows.first) * kPixelWidth;
  putColors(&colors[first], static_cast<std::size_t>(rows.end - rows.first) * kPixelWidth,
            &pixels_[first]);
}

CursorPixels drawCursor(const CursorMark& mark) {
  CursorPixels picture;
  picture.x = mark.area.x;
  picture.y = mark.area.y;
  std::uint32_t pixels[kCellWidth * kCursorRows];
  putColors(mark.colors.data(), mark.colors.size(), pixels);
  std::memcpy(picture.rgba.data(), pixels, sizeof pixels);
  return picture;
}

}  // namespace qa::web
