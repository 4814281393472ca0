#include "frontends/terminal/sixel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#include "frontends/terminal/kitty_image.h"

namespace qa::term {

namespace {

constexpr int kBandRows = 6;
// A sixel character is '?' plus six bits, the lowest bit being the top row, so '?' itself paints
// nothing and just moves one column on.
constexpr char kEmptySixel = '?';
// A run this long or longer is sent as "!n" and the character.
constexpr int kShortestRepeat = 4;

void appendRun(std::string& out, char sixel, int count) {
  if (count >= kShortestRepeat) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// One colour's sixels of a band: the columns before its first one skipped, runs of one sixel
// repeated, nothing after its last one.
void appendSixels(const std::vector<int>& bits, std::string& out) {
  std::size_t at = 0;
  while (bits[at] == 0) ++at;
  appendRun(out, kEmptySixel, static_cast<int>(at));
  std::size_t end = bits.size();
  while (bits[end - 1] == 0) --end;
  while (at < end) {
    std::size_t run = at + 1;
    while (run < end && bits[run] == bits[at]) ++run;
    appendRun(out, static_cast<char>('?' + bits[at]), static_cast<int>(run - at));
    at = run;
  }
}

int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// The one of the 16 colours nearest to red, green, blue.
std::uint8_t nearestColor(int red, int green, int blue) {
  std::uint8_t best = 0;
  // -1 means no colour has been measured yet. On equal distances the lower index stays, as only a
  // strictly smaller one replaces it.
  long bestDistance = -1;
  for (std::size_t c = 0; c < kPalette.size(); ++c) {
    const long dr = red - channel(kPalette[c], 16), dg = green - channel(kPalette[c], 8),
               db = blue - channel(kPalette[c], 0);
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<std::uint8_t>(c);
    }
  }
  return best;
}

// A scaled pixel's taps along one axis cover its whole span, `source` units, so the weights of
// every scaled pixel add up to the same whole: the picture's width times its height.
constexpr long kWholeWeight = static_cast<long>(kPixelWidth) * kPixelHeight;

// Kitty images sent before the whole picture is sent anew and the earlier ones removed: a
// picture's worth of keystrokes, and a bound on what the terminal keeps of them.
constexpr int kMostKittyImages = 200;

// Around the screen the PC's monitor shows black.
constexpr std::uint8_t kAroundScreen = 0;

// A colour register's definition: "#c;2;r;g;b", in percent as sixel sets them.
void appendDefinition(std::size_t color, std::string& out) {
  out += '#';
  out += std::to_string(color);
  out += ";2";
  for (int shift : {16, 8, 0}) {
    out += ';';
    out += std::to_string((channel(kPalette[color], shift) * 100 + 127) / 255);
  }
}

}  // namespace

namespace {

// The rows below the pictures: a picture that reaches the last row scrolls the screen in
// xterm, and one that reaches the row above it in Konsole.
constexpr int kRowsLeftBelow = 2;

// The pixels a picture may take along one axis: `cells` of `size`, at most `largest` (0: no
// limit).
int roomFor(int cells, int size, int largest) {
  const int room = cells * size;
  return largest > 0 ? std::min(room, largest) : room;
}

// The first of a run of `count` of the window's `cells` with [first, last] in its middle, or as
// near the middle as the window allows.
int centredRun(int first, int last, int count, int cells) {
  const int start = first - (count - (last - first + 1)) / 2;
  return std::clamp(start, 0, cells - count);
}

}  // namespace

SixelPlacement placePicture(const SixelLayout& layout) {
  SixelPlacement place;
  const int shownRows = layout.rows - kRowsLeftBelow;
  if (shownRows <= 0 || layout.cols <= 0 || layout.cellWidth <= 0 || layout.cellHeight <= 0) {
    return place;
  }
  const int roomWidth = roomFor(layout.cols, layout.cellWidth, layout.maxWidth);
  const int roomHeight = roomFor(shownRows, layout.cellHeight, layout.maxHeight);
  if (roomWidth >= kPixelWidth && roomHeight >= kPixelHeight) {
    const int scale = std::min(roomWidth / kPixelWidth, roomHeight / kPixelHeight);
    place.width = kPixelWidth * scale;
    place.height = kPixelHeight * scale;
  } else if (roomWidth * kPixelHeight <= roomHeight * kPixelWidth) {
    place.width = roomWidth;
    place.height = roomWidth * kPixelHeight / kPixelWidth;
  } else {
    place.height = roomHeight;
    place.width = roomHeight * kPixelWidth / kPixelHeight;
  }
  place.x = (layout.cols * layout.cellWidth - place.width) / 2;
  place.y = (shownRows * layout.cellHeight - place.height) / 2;
  return place;
}

void drawCursorInto(const CursorMark& cursor, ScreenPixels& picture) {
  if (!cursor.visible) return;
  for (int y = 0; y < cursor.area.h; ++y) {
    for (int x = 0; x < cursor.area.w; ++x) {
      picture[(cursor.area.y + y) * kPixelWidth + cursor.area.x + x] =
          cursor.colors[y * kCellWidth + x];
    }
  }
}

SixelWriter::Axis::Axis(int source, int scaled)
    : taps(static_cast<std::size_t>(scaled)),
      firstReader(static_cast<std::size_t>(source), scaled),
      lastReader(static_cast<std::size_t>(source), -1) {
  // Scaled pixel `i` covers the picture's [i * source / scaled, (i + 1) * source / scaled).
  for (int i = 0; i < scaled; ++i) {
    const long begin = static_cast<long>(i) * source, end = begin + source;
    auto& covered = taps[static_cast<std::size_t>(i)];
    for (long s = begin / scaled; s * scaled < end && s < source; ++s) {
      const long overlap = std::min(end, (s + 1) * scaled) - std::max(begin, s * scaled);
      if (overlap <= 0) continue;
      covered.push_back({static_cast<int>(s), overlap});
      const auto at = static_cast<std::size_t>(s);
      firstReader[at] = std::min(firstReader[at], i);
      lastReader[at] = std::max(lastReader[at], i);
    }
    if (covered.size() != 1) whole = false;
  }
}

void SixelWriter::setLayout(const SixelLayout& layout) {
  if (layout == layout_ && areaWidth_ > 0) return;
  layout_ = layout;
  placement_ = placePicture(layout);
  known_ = false;
  scaled_ = false;
  if (layout.cellWidth <= 0 || layout.cellHeight <= 0 || placement_.width <= 0 ||
      placement_.height <= 0) {
    areaWidth_ = areaHeight_ = 0;
    return;
  }
  // The picture's cells, widened to the window but its last two rows, as far as the largest
  // picture allows.
  const int top = placement_.y / layout.cellHeight;
  const int bottom = (placement_.y + placement_.height - 1) / layout.cellHeight;
  const int left = placement_.x / layout.cellWidth;
  const int right = (placement_.x + placement_.width - 1) / layout.cellWidth;
  const int rows =
      std::max(roomFor(layout.rows - kRowsLeftBelow, layout.cellHeight, layout.maxHeight) /
                   layout.cellHeight,
               bottom - top + 1);
  const int cols = std::max(
      roomFor(layout.cols, layout.cellWidth, layout.maxWidth) / layout.cellWidth, right - left + 1);
  area_.top = centredRun(top, bottom, rows, layout.rows - kRowsLeftBelow);
  area_.bottom = area_.top + rows - 1;
  area_.left = centredRun(left, right, cols, layout.cols);
  area_.right = area_.left + cols - 1;
  areaWidth_ = (area_.right - area_.left + 1) * layout.cellWidth;
  areaHeight_ = (area_.bottom - area_.top + 1) * layout.cellHeight;
  const auto size = static_cast<std::size_t>(areaWidth_) * static_cast<std::size_t>(areaHeight_);
  pixels_.assign(size, kAroundScreen);
  sent_.assign(size, kAroundScreen);
  across_ = Axis(kPixelWidth, placement_.width);
  down_ = Axis(kPixelHeight, placement_.height);
  rowChanged_.assign(static_cast<std::size_t>(area_.bottom - area_.top) + 1, false);
  rowToScale_.assign(static_cast<std::size_t>(placement_.height), false);
}

void SixelWriter::scaleChanged(const ScreenPixels& picture) {
  for (int s = 0; s < kPixelHeight; ++s) {
    const std::size_t at = static_cast<std::size_t>(s) * kPixelWidth;
    if (scaled_ && std::memcmp(&picture[at], &source_[at], kPixelWidth) == 0) continue;
    std::memcpy(&source_[at], &picture[at], kPixelWidth);
    for (int y = down_.firstReader[static_cast<std::size_t>(s)];
         y <= down_.lastReader[static_cast<std::size_t>(s)]; ++y) {
      rowToScale_[static_cast<std::size_t>(y)] = true;
    }
  }
  scaled_ = true;
  const int top = placement_.y - area_.top * layout_.cellHeight;
  for (int y = 0; y < placement_.height; ++y) {
    if (!rowToScale_[static_cast<std::size_t>(y)]) continue;
    rowToScale_[static_cast<std::size_t>(y)] = false;
    scaleRow(y);
    rowChanged_[static_cast<std::size_t>((top + y) / layout_.cellHeight)] = true;
  }
}

void SixelWriter::scaleRow(int y) {
  const int top = placement_.y - area_.top * layout_.cellHeight;
  const int left = placement_.x - area_.left * layout_.cellWidth;
  std::uint8_t* to = &pixels_[static_cast<std::size_t>(top + y) * areaWidth_ + left];
  const auto& rowTaps = down_.taps[static_cast<std::size_t>(y)];
  if (down_.whole && across_.whole) {
    const std::uint8_t* from = &source_[static_cast<std::size_t>(rowTaps[0].source) * kPixelWidth];
    if (placement_.width == kPixelWidth) {
      for (int x = 0; x < kPixelWidth; ++x) to[x] = from[x] & 15;
      return;
    }
    for (int x = 0; x < placement_.width; ++x) {
      to[x] = from[across_.taps[static_cast<std::size_t>(x)][0].source] & 15;
    }
    return;
  }
  // Each pixel the colour nearest to the average over the picture's pixels it covers, so that
  // lines one pixel wide stay visible.
  for (int x = 0; x < placement_.width; ++x) {
    long red = 0, green = 0, blue = 0;
    for (const Tap& row : rowTaps) {
      for (const Tap& col : across_.taps[static_cast<std::size_t>(x)]) {
        const std::uint32_t rgb =
            kPalette[source_[static_cast<std::size_t>(row.source) * kPixelWidth +
                             static_cast<std::size_t>(col.source)] &
                     15];
        const long weight = row.weight * col.weight;
        red += channel(rgb, 16) * weight;
        green += channel(rgb, 8) * weight;
        blue += channel(rgb, 0) * weight;
      }
    }
    to[x] =
        nearestColor(static_cast<int>(red / kWholeWeight), static_cast<int>(green / kWholeWeight),
                     static_cast<int>(blue / kWholeWeight));
  }
}

SixelWriter::Span SixelWriter::changedSpan(int row) const {
  if (!known_) return {0, areaWidth_ - 1};
  if (!rowChanged_[static_cast<std::size_t>(row)]) return {};
  Span span{areaWidth_, -1};
  const auto width = static_cast<std::size_t>(areaWidth_);
  for (int y = row * layout_.cellHeight; y < (row + 1) * layout_.cellHeight; ++y) {
    const std::uint8_t* now = &pixels_[static_cast<std::size_t>(y) * width];
    const std::uint8_t* was = &sent_[static_cast<std::size_t>(y) * width];
    if (std::memcmp(now, was, width) == 0) continue;
    int first = 0, last = areaWidth_ - 1;
    while (now[first] == was[first]) ++first;
    while (now[last] == was[last]) --last;
    span.first = std::min(span.first, first);
    span.last = std::max(span.last, last);
  }
  return span;
}

void SixelWriter::draw(const ScreenPixels& picture, std::string& out) {
  if (areaWidth_ <= 0) return;
  if (protocol_ == PictureProtocol::Kitty && kittyImages_ >= kMostKittyImages) known_ = false;
  if (protocol_ == PictureProtocol::Kitty && !known_) {
    // The whole picture comes anew: the images under it go.
    out += kittyDeleteAll();
    kittyImages_ = 0;
  }
  scaleChanged(picture);
  const int rows = area_.bottom - area_.top + 1;
  for (int row = 0; row < rows; ++row) {
    Span span = changedSpan(row);
    if (span.empty()) continue;
    // The run of changed rows from here, and their columns.
    Cells cells{row, row, 0, 0};
    for (Span next; cells.bottom + 1 < rows && !(next = changedSpan(cells.bottom + 1)).empty();) {
      ++cells.bottom;
      span = {std::min(span.first, next.first), std::max(span.last, next.last)};
    }
    // Whole bands of six pixel rows: Konsole paints the rest of an image's last band black.
    const int runRows = protocol_ == PictureProtocol::Kitty
                            ? 1
                            : kBandRows / std::gcd(layout_.cellHeight, kBandRows);
    const int wanted = (cells.bottom - cells.top + runRows) / runRows * runRows;
    while (cells.bottom - cells.top + 1 < wanted && cells.bottom + 1 < rows) {
      const Span next = changedSpan(++cells.bottom);
      if (!next.empty()) span = {std::min(span.first, next.first), std::max(span.last, next.last)};
    }
    cells.top = std::max(0, std::min(cells.top, cells.bottom + 1 - wanted));
    cells.left = span.first / layout_.cellWidth;
    cells.right = span.last / layout_.cellWidth;
    out += moveTo_(area_.top + cells.top, area_.left + cells.left);
    if (protocol_ == PictureProtocol::Kitty) {
      encodeKittyImage(cells, out);
      ++kittyImages_;
    } else {
      encodeImage(cells, out);
    }
    for (int r = cells.top; r <= cells.bottom; ++r) {
      const std::size_t from = static_cast<std::size_t>(r) * layout_.cellHeight * areaWidth_;
      const std::size_t size = static_cast<std::size_t>(layout_.cellHeight) * areaWidth_;
      std::memcpy(&sent_[from], &pixels_[from], size);
    }
    row = cells.bottom;
  }
  // Rows the terminal has as they are now need not be looked at again.
  std::fill(rowChanged_.begin(), rowChanged_.end(), false);
  known_ = true;
}

void SixelWriter::encodeKittyImage(const Cells& cells, std::string& out) const {
  const int left = cells.left * layout_.cellWidth, top = cells.top * layout_.cellHeight;
  const int width = (cells.right - cells.left + 1) * layout_.cellWidth;
  const int height = (cells.bottom - cells.top + 1) * layout_.cellHeight;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = top; y < top + height; ++y) {
    const std::uint8_t* row = &pixels_[static_cast<std::size_t>(y) * areaWidth_ + left];
    for (int x = 0; x < width; ++x) {
      for (int shift : {16, 8, 0}) {
        rgb.push_back(static_cast<std::uint8_t>(channel(kPalette[row[x]], shift)));
      }
    }
  }
  appendKittyImage(rgb, width, height, out);
}

void SixelWriter::encodeImage(const Cells& cells, std::string& out) const {
  const int left = cells.left * layout_.cellWidth, top = cells.top * layout_.cellHeight;
  const int width = (cells.right - cells.left + 1) * layout_.cellWidth;
  const int height = (cells.bottom - cells.top + 1) * layout_.cellHeight;
  // The pixels are square (the raster's 1:1); the image paints every one of them.
  out += "\x1bP9;1q\"1;1;";
  out += std::to_string(width);
  out += ';';
  out += std::to_string(height);
  std::array<bool, 16> used{};
  for (int y = top; y < top + height; ++y) {
    const std::uint8_t* row = &pixels_[static_cast<std::size_t>(y) * areaWidth_ + left];
    for (int x = 0; x < width; ++x) used[row[x]] = true;
  }
  for (std::size_t color = 0; color < used.size(); ++color) {
    if (used[color]) appendDefinition(color, out);
  }
  for (int band = 0; band * kBandRows < height; ++band) {
    if (band > 0) out += '-';
    encodeBand(left, top + band * kBandRows, width, std::min(kBandRows, height - band * kBandRows),
               out);
  }
  out += "\x1b\\";
}

void SixelWriter::encodeBand(int left, int top, int width, int rows, std::string& out) const {
  const auto at = [this, left, top](int x, int y) {
    return pixels_[static_cast<std::size_t>(top + y) * areaWidth_ + left + x];
  };
  std::array<int, 16> count{};
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) ++count[at(x, y)];
  }
  // The band's commonest colour over all of it first; the others over it.
  const auto background =
      static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  out += '#';
  out += std::to_string(background);
  appendRun(out, static_cast<char>('?' + (1 << rows) - 1), width);

  std::vector<int> bits(static_cast<std::size_t>(width));
  for (int color = 0; color < 16; ++color) {
    if (color == background || count[static_cast<std::size_t>(color)] == 0) continue;
    std::fill(bits.begin(), bits.end(), 0);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < width; ++x) {
        if (at(x, y) == color) bits[static_cast<std::size_t>(x)] |= 1 << y;
      }
    }
    out += "$#";
    out += std::to_string(color);
    appendSixels(bits, out);
  }
}

}  // namespace qa::term
