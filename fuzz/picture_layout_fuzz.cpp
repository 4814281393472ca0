// The sixel pictures laid out in windows of arbitrary (small) cells and limits, drawn from an
// arbitrary picture and drawn again after some of its pixels changed: every image goes to a
// cell of the window, and nothing is read or written outside the pictures' memory (the
// sanitizers watch).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "frontends/terminal/graphics_caps.h"
#include "frontends/terminal/sixel.h"

namespace {

constexpr std::size_t kLayoutBytes = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kLayoutBytes) return 0;
  // Small windows, so that each run stays quick: up to 60x140 cells of up to 8x16 pixels.
  const qa::term::WindowSize window{qa::kRows - 1 + data[0] % 36, qa::kColumns + data[1] % 60, 0,
                                    0};
  qa::term::GraphicsCaps caps;
  caps.sixel = true;
  caps.cellWidth = 1 + data[2] % 8;
  caps.cellHeight = 1 + data[3] % 16;
  caps.maxWidth = data[4] * 8;
  caps.maxHeight = data[5] * 8;
  const auto layout = qa::term::sixelLayoutFor(caps, window);
  if (!layout) return 0;
  const qa::term::SixelPlacement place = qa::term::placePicture(*layout);
  if (place.width > window.cols * layout->cellWidth || place.x < 0 || place.y < 0) {
    std::abort();
  }
  // A picture scaled down costs a colour search per pixel: only every other input draws one.
  if (place.width < qa::kPixelWidth && (data[0] & 1) == 0) return 0;

  int lastRow = -1, lastCol = -1;
  qa::term::SixelWriter writer([&](int row, int col) {
    lastRow = row;
    lastCol = col;
    return std::string("\x1b[H");
  });
  writer.setLayout(*layout);
  auto picture = std::make_unique<qa::ScreenPixels>();
  const std::uint8_t* pixels = data + kLayoutBytes;
  const std::size_t count = size - kLayoutBytes;
  for (std::size_t i = 0; i < picture->size(); ++i) {
    (*picture)[i] = count > 0 ? pixels[i % count] & 15 : 0;
  }
  for (int round = 0; round < 2; ++round) {
    std::string out;
    writer.draw(*picture, out);
    if (round == 0 && out.empty()) std::abort();
    if (lastRow >= window.rows || lastCol >= window.cols || lastRow < -1 || lastCol < -1) {
      std::abort();
    }
    // Some pixels change: only their cells go out again.
    for (std::size_t i = 0; i < count; ++i) {
      (*picture)[(pixels[i] * 2654435761U) % picture->size()] ^= 1;
    }
  }
  return 0;
}
