/*
 * Works out for each axis which one or two picture pixels a drawable pixel reads, then paints from
 * those tables, blending along the columns first and between rows after. The constructor fills
 * both tables from the letterboxed size. Painting asks cover() for its target, so a partial
 * repaint gives the same pixels as a whole one.
 */
#include "frontends/window/picture_scaler.h"

#include <algorithm>

#include "console/screen_buffer.h"

namespace qa::window {

namespace {

// `a` and `b` (0xRRGGBB) mixed with `weight` 256ths of `b`; exact when both are the same.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
  const auto w = static_cast<std::uint32_t>(weight);
  const std::uint32_t v = PictureScaler::kFullWeight - w;
  // Red and blue share one multiplication: the weights add up to 256, so blue's sum is at most 255
  // * 256 = 0xFF00 and cannot carry into red.
  const std::uint32_t redBlue = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8;
  const std::uint32_t green = ((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8;
  return (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
}

}  // namespace

PictureScaler::Axis::Axis(int size, int count)
    : taps(static_cast<std::size_t>(std::max(size, 0))),
      firstSecond(static_cast<std::size_t>(count) + 1),
      firstFirst(static_cast<std::size_t>(count) + 1) {
  // With no drawable pixels the lookup tables stay all zero, so reach() gives an empty range.
  if (size <= 0) return;
  // The whole-number enlargement, and the drawable pixel centres placed on it: pixel d's centre
  // lies at (2d + 1) * enlarged / (2 size) - 1/2 in the centres of the enlarged pixels.
  const long scale = std::max(1, size / count);
  const long enlarged = scale * count;
  const long twice = 2L * size;
  for (int d = 0; d < size; ++d) {
    // For 960 pixels showing 640, d = 1 gives at = 960 of twice = 1920: left 0, weight 128, an
    // even mix of pixels 0 and 1.
    const long at = (2L * d + 1) * enlarged - size;
    Tap& tap = taps[d];
    long left = 0;
    int weight = 0;
    if (at > 0) {
      left = at / twice;
      weight = static_cast<int>((at % twice * kFullWeight + size) / twice);
    }
    // Rounding can bring the weight up to 256, which is the next pixel alone.
    if (weight == kFullWeight) {
      ++left;
      weight = 0;
    }
    // The last enlarged pixel has no right neighbour; stopping here keeps `second` below `count`.
    if (left >= enlarged - 1) {
      left = enlarged - 1;
      weight = 0;
    }
    tap.first = static_cast<int>(left / scale);
    // At scale 2, left = 2 has both neighbours in block 1 and needs no blend, while left = 3 mixes
    // blocks 1 and 2.
    tap.second = weight == 0 ? tap.first : static_cast<int>((left + 1) / scale);
    tap.weight = tap.second == tap.first ? 0 : weight;
  }
  int second = 0;
  int first = 0;
  // Taps never step back along the axis, so one forward sweep fills both tables; the entry at
  // `count` is `size`.
  for (int s = 0; s <= count; ++s) {
    while (second < size && taps[second].second < s) ++second;
    while (first < size && taps[first].first < s) ++first;
    firstSecond[s] = second;
    firstFirst[s] = first;
  }
}

void PictureScaler::Axis::reach(int from, int to, int& begin, int& end) const {
  const int count = static_cast<int>(firstFirst.size()) - 1;
  // A pixel reads the range if its second tap is at `from` or later and its first lies before
  // `to`. With 960 for 640, picture pixel 1 gives drawable pixels 1 to 3, so begin is 1 and end 4.
  begin = firstSecond[std::clamp(from, 0, count)];
  end = firstFirst[std::clamp(to, 0, count)];
}

PictureScaler::PictureScaler(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      placement_(letterbox(width, height)),
      columns_(placement_.w, kPixelWidth),
      rows_(placement_.h, kPixelHeight) {}

PixelRect PictureScaler::cover(const PixelRect& area) const {
  if (placement_.w == 0 || area.w <= 0 || area.h <= 0) return {};
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  columns_.reach(area.x, area.x + area.w, x0, x1);
  rows_.reach(area.y, area.y + area.h, y0, y1);
  if (x1 <= x0 || y1 <= y0) return {};
  return {placement_.x + x0, placement_.y + y0, x1 - x0, y1 - y0};
}

void PictureScaler::paint(const WindowPixels& picture, const PixelRect& area, std::uint32_t* out,
                          int pitch) const {
  const PixelRect target = cover(area);
  if (target.w <= 0) return;
  const int left = target.x - placement_.x;
  // Picture rows scaled to the target's columns; a drawable row reads two neighbouring picture
  // rows, whose numbers differ in their lowest bit, so two slots hold what it needs.
  std::vector<std::uint32_t> slots[2];
  int slotRow[2] = {-1, -1};
  auto scaledRow = [&](int row) -> const std::uint32_t* {
    std::vector<std::uint32_t>& slot = slots[row & 1];
    // A row already scaled for the drawable row above is reused.
    if (slotRow[row & 1] != row) {
      slot.resize(static_cast<std::size_t>(target.w));
      const std::uint32_t* source = picture.data() + static_cast<std::ptrdiff_t>(row) * kPixelWidth;
      for (int x = 0; x < target.w; ++x) {
        const Tap& tap = columns_.taps[left + x];
        slot[x] = tap.weight == 0 ? source[tap.first]
                                  : blend(source[tap.first], source[tap.second], tap.weight);
      }
      slotRow[row & 1] = row;
    }
    return slot.data();
  };
  for (int y = target.y; y < target.y + target.h; ++y) {
    const Tap& tap = rows_.taps[y - placement_.y];
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch + target.x;
    const std::uint32_t* upper = scaledRow(tap.first);
    if (tap.weight == 0) {
      std::copy(upper, upper + target.w, row);
      continue;
    }
    // A non-zero weight means `second` is `first` + 1, so this fills the other slot and `upper`
    // stays valid.
    const std::uint32_t* lower = scaledRow(tap.second);
    for (int x = 0; x < target.w; ++x) row[x] = blend(upper[x], lower[x], tap.weight);
  }
}

}  // namespace qa::window
