#include "frontends/terminal/glyph_stand_ins.h"

#include <cwchar>

#include "console/cp437.h"

namespace qa::term {

char32_t displayChar(std::uint8_t code, bool unicode) {
  if (code == 0 || code == 255) return U' ';
  if (unicode) return cp437ToUnicode(code);
  if (code >= 32 && code < 127) return code;
  switch (code) {
    case 179:
    case 186:
      return U'|';
    case 196:
      return U'-';
    case 205:
      return U'=';
    case 176:
    case 246:
      return U':';
    case 177:
    case 178:
    case 219:
    case 220:
    case 221:
    case 222:
    case 223:
    case 254:
      return U'#';
    case 249:
    case 250:
      return U'.';
    default:
      break;
  }
  if (code >= 180 && code <= 218) return U'+';
  return U'?';
}

std::array<char32_t, 256> shownGlyphs(bool unicode) {
  std::array<char32_t, 256> glyphs{};
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const char32_t wide = displayChar(c, unicode);
    glyphs[code] =
        (unicode && ::wcwidth(static_cast<wchar_t>(wide)) != 1) ? displayChar(c, false) : wide;
  }
  return glyphs;
}

}  // namespace qa::term
