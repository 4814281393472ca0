#include "frontends/terminal/glyph_stand_ins.h"

#include <gtest/gtest.h>

namespace qa::term {
namespace {

TEST(DisplayChar, UnicodeAndAsciiStandIns) {
  struct Case {
    std::uint8_t code;
    char32_t unicode;
    char32_t ascii;
  };
  const Case cases[] = {
      {'A', U'A', U'A'}, {0, U' ', U' '},   {201, U'╔', U'+'}, {205, U'═', U'='},
      {186, U'║', U'|'}, {196, U'─', U'-'}, {179, U'│', U'|'}, {199, U'╟', U'+'},
      {197, U'┼', U'+'}, {178, U'▓', U'#'}, {176, U'░', U':'}, {246, U'÷', U':'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(displayChar(c.code, true), c.unicode) << int(c.code);
    EXPECT_EQ(displayChar(c.code, false), c.ascii) << int(c.code);
  }
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never reach 256.
  for (int code = 0; code < 256; ++code) {
    EXPECT_LT(displayChar(static_cast<std::uint8_t>(code), false), U'\x7f') << code;
  }
}

}  // namespace
}  // namespace qa::term
