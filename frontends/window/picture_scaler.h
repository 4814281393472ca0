// Sharp bilinear scaling of the 640x350 picture into its letterboxed place in a window: the
// picture is first enlarged by the largest whole number that fits, each pixel a block of equal
// size, and that is then scaled smoothly to the final size. Every picture row so shows at the
// same height with a soft edge of at most one window pixel, where plain nearest-neighbour
// scaling of 350 rows into 480 drew some rows twice as high as their neighbours; at a whole
// multiple the result is the plain enlargement, pixel for pixel. The maps are worked out once
// per window size, so a block's edges fall on the same window pixels whether the whole picture
// is drawn or only the blinking cursor.
#pragma once

#include <cstdint>
#include <vector>

#include "frontends/window/letterbox.h"
#include "frontends/window/window_pixels.h"

namespace qa::window {

class PictureScaler {
 public:
  PictureScaler() = default;
  // For a drawable of `width` x `height` pixels, the picture letterboxed at 4:3.
  PictureScaler(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Where the picture stands; the rest of the drawable is black bars.
  const PixelRect& placement() const { return placement_; }
  // The drawable pixels that show any of the picture pixels of `area`, the soft edges around it
  // included (empty when none do, as for a picture column that a window narrower than 640
  // pixels leaves out).
  PixelRect cover(const PixelRect& area) const;
  // Paints the drawable pixels of cover(area) from the picture; `out` is the drawable's top
  // left pixel and `pitch` its row length in pixels.
  void paint(const WindowPixels& picture, const PixelRect& area, std::uint32_t* out,
             int pitch) const;

  // How one drawable column (or row) is made: the picture column `first` blended with `second`
  // at `weight` 256ths of the latter; `second` is `first` where the pixel lies inside a block.
  struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;
  };
  static constexpr int kFullWeight = 256;

 private:
  // One axis: `size` drawable pixels showing `count` picture pixels.
  struct Axis {
    Axis() = default;
    Axis(int size, int count);
    // The drawable pixels, from the first, that read any of picture pixels [from, to).
    void reach(int from, int to, int& begin, int& end) const;

    std::vector<Tap> taps;
    // For each picture pixel up to `count`: the first drawable pixel whose second tap is at it
    // or beyond, and the first whose first tap is.
    std::vector<int> firstSecond;
    std::vector<int> firstFirst;
  };

  int width_ = 0;
  int height_ = 0;
  PixelRect placement_;
  Axis columns_;
  Axis rows_;
};

}  // namespace qa::window
