// Where the picture stands in the window: 4:3 as a PC monitor showed 640x350, centred, with
// black bars on the sides that do not fit.
#pragma once

#include "console/pixel_rect.h"

namespace qa::window {

// The monitor's shape: the 350 rows fill the same height as 480 square pixels would.
constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;

// The largest 4:3 rectangle that fits a drawable of `width` x `height` pixels, centred.
PixelRect letterbox(int width, int height);

// The window size to open at on a desktop whose usable area (its work area, else the whole
// screen) is `usableWidth` x `usableHeight`: 4:3, 85 % of the usable height high, rounded down,
// and 4/3 of that wide, rounded down. On a screen too narrow for that (one turned upright) the
// width takes 85 % of the usable width and the height 3/4 of it instead.
PixelRect initialWindowSize(int usableWidth, int usableHeight);

// The source pixel (x, y) of the 640x350 picture maps to this drawable pixel: the one under
// the middle of the pixel's place in the letterbox.
void pictureToDrawable(const PixelRect& picture, int x, int y, int& outX, int& outY);

}  // namespace qa::window
