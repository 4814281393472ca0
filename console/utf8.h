// UTF-8, as terminals, the window's text input and the pictures of the screen use it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qa {

// The first character of a piece of UTF-8 text.
struct Utf8Char {
  enum class Kind {
    // A character: `codePoint`, `length` bytes long.
    Valid,
    // No character: the first `length` bytes (at least one) are dropped and the byte after them
    // starts anew. Overlong forms, surrogates, code points above U+10FFFF and stray
    // continuation bytes are all refused.
    Refused,
    // The text ends inside a character that was well formed so far; `length` is all of it.
    CutOff,
  };
  Kind kind = Kind::Refused;
  char32_t codePoint = 0;
  std::size_t length = 1;
  bool operator==(const Utf8Char&) const = default;
};

// `text` must not be empty.
Utf8Char firstUtf8Char(std::string_view text);

// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogate).
void appendUtf8(std::string& out, char32_t codePoint);
// The same into `out`, which has room for kMaxUtf8Length bytes; returns how many it wrote.
constexpr std::size_t kMaxUtf8Length = 4;
std::size_t writeUtf8(char32_t codePoint, char* out);

}  // namespace qa
