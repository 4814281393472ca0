// Code page 437, the PC's character set, and its Unicode equivalents.
#pragma once

#include <cstdint>

namespace qa {

// The Unicode character a PC shows for a CP437 code (0 is shown as a blank, 1..31 and 127 as
// the PC's pictographs: smiley, hearts, arrows, house).
char32_t cp437ToUnicode(std::uint8_t code);

// The CP437 code that shows this Unicode character, or -1 when the PC has none.
int unicodeToCp437(char32_t ch);

}  // namespace qa
