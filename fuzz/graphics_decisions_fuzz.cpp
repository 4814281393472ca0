// What the program makes of the terminal's answers and the kernel's window size: arbitrary
// replies (as terminal_replies_fuzz reads them) in a window of arbitrary cells and pixels. A
// sixel layout comes only for a window a screen can have and a picture that can be read, and
// the picture stands inside the window.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontends/terminal/graphics_caps.h"
#include "frontends/terminal/key_decoder.h"

namespace {

constexpr std::size_t kWindowBytes = 8;

int number(const std::uint8_t* data) { return data[0] | (data[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kWindowBytes) return 0;
  // The kernel's window: cells and pixels, as TIOCGWINSZ gives them (16 bits each).
  const qa::term::WindowSize window{number(data), number(data + 2), number(data + 4),
                                    number(data + 6)};
  if (window.rows == 0 || window.cols == 0) return 0;
  const std::string_view replies(reinterpret_cast<const char*>(data) + kWindowBytes,
                                 size - kWindowBytes);

  qa::term::KeyDecoder decoder;
  decoder.awaitReply(true);
  decoder.feed(replies, 0);
  decoder.flush();
  qa::term::GraphicsCaps answers;
  for (const std::string& reply : decoder.takeReplies()) qa::term::readReply(reply, answers);

  const qa::term::GraphicsCaps caps =
      qa::term::inWindow(qa::term::withCellFromWindow(answers, window), window);
  if (!qa::term::canDrawSixel(caps)) return 0;
  const auto layout = qa::term::sixelLayoutFor(caps, window);
  if (!layout) return 0;
  if (!qa::term::windowOnAScreen(window.rows, window.cols, layout->cellWidth, layout->cellHeight)) {
    std::abort();
  }
  const qa::term::SixelPlacement place = qa::term::placePicture(*layout);
  if (!qa::term::readablePicture(place.width, place.height)) std::abort();
  if (place.x < 0 || place.y < 0) std::abort();
  // On a terminal that holds the console, the picture stands inside the window's pixels.
  if (window.cols >= qa::kColumns && window.rows >= qa::kRows - 1 &&
      (place.x + place.width > window.cols * layout->cellWidth ||
       place.y + place.height > window.rows * layout->cellHeight)) {
    std::abort();
  }
  return 0;
}
