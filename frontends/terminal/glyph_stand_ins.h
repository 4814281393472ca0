// The characters a terminal shows for the PC's CP437 codes: their Unicode characters, or
// ASCII stand-ins where the terminal cannot show those.
#pragma once

#include <array>
#include <cstdint>

namespace qa::term {

// The character that shows a CP437 code: its Unicode character, or with `unicode` false an
// ASCII stand-in that keeps frames, shades and signs readable.
char32_t displayChar(std::uint8_t code, bool unicode);

// The character the terminal shows for each CP437 code: one the locale cannot show one column
// wide gets its ASCII stand-in.
std::array<char32_t, 256> shownGlyphs(bool unicode);

}  // namespace qa::term
