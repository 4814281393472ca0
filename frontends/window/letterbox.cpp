/*
 * Computes where the 4:3 picture stands, in integers throughout: letterbox fits it into a
 * drawable, initialWindowSize picks the opening size, and pictureToDrawable maps a picture pixel
 * into a placed rectangle.
 */
#include "frontends/window/letterbox.h"

#include "console/screen_buffer.h"

namespace qa::window {

namespace {

// Share of the usable desktop's height the opening window takes.
constexpr int kDesktopSharePercent = 85;

}  // namespace

// A drawable of 1000 x 600 gives 3000 > 2400, so the height rules: 800 x 600 at x = 100.
PixelRect letterbox(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  PixelRect r;
  // Compared as products to stay exact: is the drawable wider than 4:3?
  if (static_cast<long>(width) * kAspectHeight > static_cast<long>(height) * kAspectWidth) {
    r.h = height;
    r.w = static_cast<int>(static_cast<long>(height) * kAspectWidth / kAspectHeight);
  } else {
    r.w = width;
    r.h = static_cast<int>(static_cast<long>(width) * kAspectHeight / kAspectWidth);
  }
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

// A usable area of 1920 x 1080 leaves room for 1632 x 918 and opens at 1224 x 918.
PixelRect initialWindowSize(int usableWidth, int usableHeight) {
  const int roomW = usableWidth * kDesktopSharePercent / 100;
  const int roomH = usableHeight * kDesktopSharePercent / 100;
  if (roomH * kAspectWidth / kAspectHeight <= roomW) {
    return {0, 0, roomH * kAspectWidth / kAspectHeight, roomH};
  }
  return {0, 0, roomW, roomW * kAspectHeight / kAspectWidth};
}

void pictureToDrawable(const PixelRect& picture, int x, int y, int& outX, int& outY) {
  // The doubled terms stand for x + 1/2 without fractions: in a picture 800 wide, x = 639 lands at
  // 799, still inside.
  outX = picture.x + static_cast<int>((2L * x + 1) * picture.w / (2L * kPixelWidth));
  outY = picture.y + static_cast<int>((2L * y + 1) * picture.h / (2L * kPixelHeight));
}

}  // namespace qa::window
