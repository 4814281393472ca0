// The 8x14 glyphs of the PC's EGA/VGA character set, indexed by CP437 code.
#pragma once

#include <array>
#include <cstdint>

namespace qa {

// 14 rows, top first; bit 7 of each row is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 14>;

const Glyph& glyph(std::uint8_t code);

}  // namespace qa
