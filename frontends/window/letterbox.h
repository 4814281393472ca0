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

// The window size to open at: the largest whole multiple of 640x480 that leaves some of the
// usable desktop free, and 640x480 at least.
PixelRect initialWindowSize(int usableWidth, int usableHeight);

// The source pixel (x, y) of the 640x350 picture maps to this drawable pixel: the one under
// the middle of the pixel's place in the letterbox.
void pictureToDrawable(const PixelRect& picture, int x, int y, int& outX, int& outY);

}  // namespace qa::window
