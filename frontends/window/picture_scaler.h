// Nearest-neighbour scaling of the 640x350 picture into its letterboxed place in a window:
// every window pixel shows the picture pixel under its centre. The maps are worked out once per
// window size, so a block's edges fall on the same window pixels whether the whole picture is
// drawn or only the blinking cursor.
#pragma once

#include <cstdint>
#include <vector>

#include "frontends/window/letterbox.h"
#include "frontends/window/picture.h"

namespace qa::window {

class PictureScaler {
 public:
  PictureScaler() = default;
  // For a drawable of `width` x `height` pixels, the picture letterboxed at 4:3.
  PictureScaler(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Where the picture stands; the rest of the drawable is black bars.
  const Rect& placement() const { return placement_; }
  // The drawable pixels that show the picture pixels of `area` (empty when none do, as for a
  // picture column that a window narrower than 640 pixels leaves out).
  Rect cover(const Rect& area) const;
  // Paints the picture pixels of `area` into the pixels that show them; `out` is the drawable's
  // top left pixel and `pitch` its row length in pixels.
  void paint(const Picture& picture, const Rect& area, std::uint32_t* out, int pitch) const;

 private:
  int width_ = 0;
  int height_ = 0;
  Rect placement_;
  // The picture column of each column of the placement, and the picture row of each row.
  std::vector<int> sourceColumn_;
  std::vector<int> sourceRow_;
  // The first placement column that shows picture column x, for x up to 640 (one past the
  // last, the placement's width); the same for rows.
  std::vector<int> firstColumn_;
  std::vector<int> firstRow_;
};

}  // namespace qa::window
