#include "frontends/terminal/sixel.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qa::term {

namespace {

constexpr int kBandRows = 6;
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

// One colour's sixels of a band, `bits` from column `left` on: the columns before its first
// one skipped, runs of one sixel repeated, nothing after its last one.
void appendSixels(const std::vector<int>& bits, int left, std::string& out) {
  std::size_t at = 0;
  while (bits[at] == 0) ++at;
  appendRun(out, kEmptySixel, left + static_cast<int>(at));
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

// How much of each source pixel one output pixel covers along one axis, in units of
// 1/(source x output): output pixel `i` spans source [i * source / output, (i + 1) * ...).
struct Tap {
  int source;
  long weight;
};
std::vector<std::vector<Tap>> taps(int source, int output) {
  std::vector<std::vector<Tap>> out(static_cast<std::size_t>(output));
  for (int i = 0; i < output; ++i) {
    const long begin = static_cast<long>(i) * source, end = begin + source;
    for (long s = begin / output; s * output < end && s < source; ++s) {
      const long overlap = std::min(end, (s + 1) * output) - std::max(begin, s * output);
      if (overlap > 0) out[static_cast<std::size_t>(i)].push_back({static_cast<int>(s), overlap});
    }
  }
  return out;
}

void sampleArea(const ScreenPixels& picture, int width, int height,
                std::vector<std::uint8_t>& out) {
  const auto across = taps(kPixelWidth, width), down = taps(kPixelHeight, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      long red = 0, green = 0, blue = 0, total = 0;
      for (const Tap& row : down[static_cast<std::size_t>(y)]) {
        for (const Tap& col : across[static_cast<std::size_t>(x)]) {
          const std::uint32_t rgb = kPalette[picture[row.source * kPixelWidth + col.source] & 15];
          const long weight = row.weight * col.weight;
          red += channel(rgb, 16) * weight;
          green += channel(rgb, 8) * weight;
          blue += channel(rgb, 0) * weight;
          total += weight;
        }
      }
      out[static_cast<std::size_t>(y) * width + x] =
          nearestColor(static_cast<int>(red / total), static_cast<int>(green / total),
                       static_cast<int>(blue / total));
    }
  }
}

}  // namespace

SixelLayout layoutIn(int rows, int cols, int cellWidth, int cellHeight, int maxWidth,
                     int maxHeight) {
  SixelLayout layout;
  layout.cellWidth = cellWidth;
  layout.cellHeight = cellHeight;
  layout.rows = std::min(rows, kRows);
  layout.originRow = rows > kRows ? (rows - kRows) / 2 : 0;
  layout.originCol = cols > kColumns ? (cols - kColumns) / 2 : 0;
  layout.maxWidth = maxWidth;
  layout.maxHeight = maxHeight;
  if (cellHeight <= 0) return layout;
  const SixelPlacement place = placePicture(layout);
  if ((place.y + place.height - 1) / cellHeight >= rows - 1) --layout.rows;
  return layout;
}

SixelPlacement placePicture(const SixelLayout& layout) {
  const int areaWidth = kColumns * layout.cellWidth, areaHeight = layout.rows * layout.cellHeight;
  const int roomWidth = layout.maxWidth > 0 ? std::min(areaWidth, layout.maxWidth) : areaWidth;
  const int roomHeight = layout.maxHeight > 0 ? std::min(areaHeight, layout.maxHeight) : areaHeight;
  SixelPlacement place;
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
  place.x = layout.originCol * layout.cellWidth + (areaWidth - place.width) / 2;
  place.y = layout.originRow * layout.cellHeight + (areaHeight - place.height) / 2;
  return place;
}

void scalePicture(const ScreenPixels& picture, int width, int height,
                  std::vector<std::uint8_t>& out) {
  out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const int scale = width / kPixelWidth;
  if (scale < 1 || width != kPixelWidth * scale || height != kPixelHeight * scale) {
    sampleArea(picture, width, height, out);
    return;
  }
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* from = &picture[static_cast<std::size_t>(y / scale) * kPixelWidth];
    std::uint8_t* to = &out[static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width; ++x) to[x] = from[x / scale] & 15;
  }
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

std::string paletteDefinitions() {
  std::string out;
  for (std::size_t c = 0; c < kPalette.size(); ++c) {
    out += '#';
    out += std::to_string(c);
    out += ";2";
    for (int shift : {16, 8, 0}) {
      out += ';';
      out += std::to_string((channel(kPalette[c], shift) * 100 + 127) / 255);
    }
  }
  return out;
}

void SixelWriter::setLayout(const SixelLayout& layout) {
  if (layout == layout_ && known_) return;
  layout_ = layout;
  placement_ = placePicture(layout);
  known_ = false;
}

SixelWriter::Span SixelWriter::changedSpan(int row) const {
  const int top = std::max(row * layout_.cellHeight - placement_.y, 0);
  const int bottom = std::min((row + 1) * layout_.cellHeight - placement_.y, placement_.height);
  Span span;
  if (top >= bottom) return span;
  if (!known_) return {0, placement_.width - 1};
  span.first = placement_.width;
  const auto width = static_cast<std::size_t>(placement_.width);
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* now = &scaled_[static_cast<std::size_t>(y) * width];
    const std::uint8_t* was = &sent_[static_cast<std::size_t>(y) * width];
    if (std::memcmp(now, was, width) == 0) continue;
    int first = 0, last = placement_.width - 1;
    while (now[first] == was[first]) ++first;
    while (now[last] == was[last]) --last;
    span.first = std::min(span.first, first);
    span.last = std::max(span.last, last);
  }
  return span;
}

void SixelWriter::draw(const ScreenPixels& picture, std::string& out) {
  scalePicture(picture, placement_.width, placement_.height, scaled_);
  const int firstRow = placement_.y / layout_.cellHeight;
  const int lastRow = (placement_.y + placement_.height - 1) / layout_.cellHeight;
  for (int row = firstRow; row <= lastRow; ++row) {
    Span span = changedSpan(row);
    if (span.empty()) continue;
    // The run of changed rows from here, and their columns.
    Cells cells{row, row, 0, 0};
    for (Span next; cells.bottom < lastRow && !(next = changedSpan(cells.bottom + 1)).empty();) {
      ++cells.bottom;
      span = {std::min(span.first, next.first), std::max(span.last, next.last)};
    }
    cells.left = (placement_.x + span.first) / layout_.cellWidth;
    cells.right = (placement_.x + span.last) / layout_.cellWidth;
    out += moveTo_(cells.top, cells.left);
    encodeImage(cells, out);
    row = cells.bottom;
  }
  sent_ = scaled_;
  known_ = true;
}

void SixelWriter::encodeImage(const Cells& cells, std::string& out) {
  const int left = cells.left * layout_.cellWidth, top = cells.top * layout_.cellHeight;
  const int width = (cells.right - cells.left + 1) * layout_.cellWidth;
  const int height = (cells.bottom - cells.top + 1) * layout_.cellHeight;
  // Pixels an image leaves out keep what they showed (the second parameter, 1); the pixels
  // are square (the raster's 1:1).
  out += "\x1bP9;1q\"1;1;";
  out += std::to_string(width);
  out += ';';
  out += std::to_string(height);
  if (!paletteSent_) out += paletteDefinitions();
  paletteSent_ = true;
  for (int band = 0; band * kBandRows < height; ++band) {
    if (band > 0) out += '-';
    encodeBand(left, top + band * kBandRows, width, std::min(kBandRows, height - band * kBandRows),
               out);
  }
  out += "\x1b\\";
}

void SixelWriter::encodeBand(int left, int top, int width, int rows, std::string& out) const {
  // The picture's rows and columns in this band, in the picture's pixels.
  const int firstY = std::max(top - placement_.y, 0);
  const int endY = std::min(top + rows - placement_.y, placement_.height);
  const int firstX = std::max(left - placement_.x, 0);
  const int lastX = std::min(left + width - placement_.x, placement_.width) - 1;
  if (firstY >= endY || firstX > lastX) return;
  const auto at = [this](int x, int y) {
    return scaled_[static_cast<std::size_t>(y) * static_cast<std::size_t>(placement_.width) +
                   static_cast<std::size_t>(x)];
  };
  std::array<int, 16> count{};
  for (int y = firstY; y < endY; ++y) {
    for (int x = firstX; x <= lastX; ++x) ++count[at(x, y)];
  }
  // The commonest colour first, over every pixel of the picture in the band; the others over
  // it.
  const auto background =
      static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  int allRows = 0;
  for (int y = firstY; y < endY; ++y) allRows |= 1 << (placement_.y + y - top);
  const int skip = placement_.x + firstX - left;
  out += '#';
  out += std::to_string(background);
  appendRun(out, kEmptySixel, skip);
  appendRun(out, static_cast<char>('?' + allRows), lastX - firstX + 1);

  std::vector<int> bits(static_cast<std::size_t>(lastX - firstX + 1));
  for (int color = 0; color < 16; ++color) {
    if (color == background || count[static_cast<std::size_t>(color)] == 0) continue;
    std::fill(bits.begin(), bits.end(), 0);
    for (int y = firstY; y < endY; ++y) {
      const int bit = 1 << (placement_.y + y - top);
      for (int x = firstX; x <= lastX; ++x) {
        if (at(x, y) == color) bits[static_cast<std::size_t>(x - firstX)] |= bit;
      }
    }
    out += "$#";
    out += std::to_string(color);
    appendSixels(bits, skip, out);
  }
}

}  // namespace qa::term
