// Pictures in the kitty graphics protocol: an image of RGB pixels sent compressed (zlib) and in
// base64, in pieces of at most 4096 bytes, shown at the cursor, pixel for pixel, with the
// cursor left where it was and the terminal's replies suppressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qa::term {

// The longest payload of one piece of an image, in bytes of base64.
constexpr std::size_t kKittyPieceBytes = 4096;

// Appends the image of `width` x `height` pixels, `rgb` holding three bytes a pixel row by
// row, shown at the cursor over what stands there.
void appendKittyImage(const std::vector<std::uint8_t>& rgb, int width, int height,
                      std::string& out);

// Removes every image from the screen and the terminal's memory.
std::string kittyDeleteAll();

}  // namespace qa::term
