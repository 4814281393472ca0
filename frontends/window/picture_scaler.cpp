#include "frontends/window/picture_scaler.h"

#include <algorithm>

#include "console/screen_buffer.h"

namespace qa::window {

namespace {

// The source index under the centre of each of `size` target pixels, out of `count`.
std::vector<int> sourceMap(int size, int count) {
  std::vector<int> map(static_cast<std::size_t>(size));
  for (int d = 0; d < size; ++d) {
    map[d] = static_cast<int>((2L * d + 1) * count / (2L * size));
  }
  return map;
}

// For each source index up to `count`, the first target pixel that shows it or a later one.
std::vector<int> firstTargets(const std::vector<int>& map, int count) {
  std::vector<int> first(static_cast<std::size_t>(count) + 1);
  int d = 0;
  for (int s = 0; s <= count; ++s) {
    while (d < static_cast<int>(map.size()) && map[d] < s) ++d;
    first[s] = d;
  }
  return first;
}

}  // namespace

PictureScaler::PictureScaler(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      placement_(letterbox(width, height)),
      sourceColumn_(sourceMap(placement_.w, kPixelWidth)),
      sourceRow_(sourceMap(placement_.h, kPixelHeight)),
      firstColumn_(firstTargets(sourceColumn_, kPixelWidth)),
      firstRow_(firstTargets(sourceRow_, kPixelHeight)) {}

Rect PictureScaler::cover(const Rect& area) const {
  if (placement_.w == 0 || area.w <= 0 || area.h <= 0) return {};
  const int x0 = firstColumn_[std::clamp(area.x, 0, kPixelWidth)];
  const int x1 = firstColumn_[std::clamp(area.x + area.w, 0, kPixelWidth)];
  const int y0 = firstRow_[std::clamp(area.y, 0, kPixelHeight)];
  const int y1 = firstRow_[std::clamp(area.y + area.h, 0, kPixelHeight)];
  if (x1 <= x0 || y1 <= y0) return {};
  return {placement_.x + x0, placement_.y + y0, x1 - x0, y1 - y0};
}

void PictureScaler::paint(const Picture& picture, const Rect& area, std::uint32_t* out,
                          int pitch) const {
  const Rect target = cover(area);
  for (int y = target.y; y < target.y + target.h; ++y) {
    const std::uint32_t* source = picture.data() + sourceRow_[y - placement_.y] * kPixelWidth;
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = target.x; x < target.x + target.w; ++x) {
      row[x] = source[sourceColumn_[x - placement_.x]];
    }
  }
}

}  // namespace qa::window
