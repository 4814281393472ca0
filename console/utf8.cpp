#include "console/utf8.h"

#include <cstdint>

namespace qa {

Utf8Char firstUtf8Char(std::string_view text) {
  using Kind = Utf8Char::Kind;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {Kind::Valid, lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  // The second byte's range is narrower after four leads: that is where the overlong forms,
  // the surrogates and the code points above U+10FFFF would start.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // A continuation byte, C0 and C1 (only ever overlong), or F5 and above (past U+10FFFF).
    return {Kind::Refused, 0, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= text.size()) return {Kind::CutOff, 0, text.size()};
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < low || b > high) return {Kind::Refused, 0, i};
    value = (value << 6) | (b & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {Kind::Valid, value, length};
}

std::size_t writeUtf8(char32_t codePoint, char* out) {
  const auto c = static_cast<std::uint32_t>(codePoint);
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

void appendUtf8(std::string& out, char32_t codePoint) {
  char bytes[kMaxUtf8Length];
  out.append(bytes, writeUtf8(codePoint, bytes));
}

}  // namespace qa
