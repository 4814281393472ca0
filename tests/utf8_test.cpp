/*
 * Decodes the first character of each byte string in a table, compares kind, length and code
 * point, then encodes each valid result again to see that the same bytes come back. The table
 * covers the limits of each encoded length as well as refused and cut-off input, so decoder and
 * encoder are held to the same boundaries.
 */
#include "console/utf8.h"

#include <gtest/gtest.h>

namespace qa {
namespace {

using Kind = Utf8Char::Kind;

// `bytes` may run on past the character that `first` describes. It is built from a C string, so a
// zero byte in a literal would end it early. The code point 0 in rows that are not Valid is a
// filler and is not compared.
struct Utf8Case {
  const char* what;
  std::string bytes;
  Utf8Char first;
};

// A refused length counts the bytes that could still have begun a character. E2 95 41 gives 2,
// because 95 may follow E2 but 41 may not come next; E0 81 81 gives 1, because 81 already cannot
// follow E0. In F0 9F C3 A9 the length 2 stops just before C3, which starts a character of its
// own. For a valid row, E2 95 90 carries the bits 2, 15 and 10 (hex), giving 2000 + 540 + 10 =
// 2550.
const Utf8Case kCases[] = {
    // Well formed, at the edges of each length.
    {"ascii", "A", {Kind::Valid, U'A', 1}},
    {"two bytes, lowest", "\xC2\x80", {Kind::Valid, 0x80, 2}},
    {"two bytes", "\xC3\xA9", {Kind::Valid, U'\u00E9', 2}},
    {"two bytes, highest", "\xDF\xBF", {Kind::Valid, 0x7FF, 2}},
    {"three bytes, lowest", "\xE0\xA0\x80", {Kind::Valid, 0x800, 3}},
    {"three bytes", "\xE2\x95\x90", {Kind::Valid, U'\u2550', 3}},
    {"just below the surrogates", "\xED\x9F\xBF", {Kind::Valid, 0xD7FF, 3}},
    {"just above the surrogates", "\xEE\x80\x80", {Kind::Valid, 0xE000, 3}},
    {"three bytes, highest", "\xEF\xBF\xBF", {Kind::Valid, 0xFFFF, 3}},
    {"four bytes, lowest", "\xF0\x90\x80\x80", {Kind::Valid, 0x10000, 4}},
    {"four bytes", "\xF0\x9F\x98\x80", {Kind::Valid, 0x1F600, 4}},
    {"four bytes, highest", "\xF4\x8F\xBF\xBF", {Kind::Valid, 0x10FFFF, 4}},
    {"only the first character", "ab", {Kind::Valid, U'a', 1}},
    // Overlong forms.
    {"overlong nul", "\xC0\x80", {Kind::Refused, 0, 1}},
    {"overlong A", "\xC1\x81", {Kind::Refused, 0, 1}},
    {"overlong in three bytes", "\xE0\x81\x81", {Kind::Refused, 0, 1}},
    {"overlong U+07FF", "\xE0\x9F\xBF", {Kind::Refused, 0, 1}},
    {"overlong in four bytes", "\xF0\x8F\xBF\xBF", {Kind::Refused, 0, 1}},
    // Surrogates and code points past U+10FFFF.
    {"first surrogate", "\xED\xA0\x80", {Kind::Refused, 0, 1}},
    {"last surrogate", "\xED\xBF\xBF", {Kind::Refused, 0, 1}},
    {"U+110000", "\xF4\x90\x80\x80", {Kind::Refused, 0, 1}},
    {"lead F5", "\xF5\x80\x80\x80", {Kind::Refused, 0, 1}},
    {"byte FF", "\xFF", {Kind::Refused, 0, 1}},
    // Cut off: well formed so far, then the text ends.
    {"half of two", "\xC3", {Kind::CutOff, 0, 1}},
    {"two of three", "\xE2\x95", {Kind::CutOff, 0, 2}},
    {"three of four", "\xF0\x9F\x98", {Kind::CutOff, 0, 3}},
    // Stray continuation bytes, and characters broken off by another byte.
    {"stray continuation", "\x80", {Kind::Refused, 0, 1}},
    {"stray last continuation", "\xBF\x61", {Kind::Refused, 0, 1}},
    {"broken after the lead", "\xC3\x41", {Kind::Refused, 0, 1}},
    {"broken after two bytes", "\xE2\x95\x41", {Kind::Refused, 0, 2}},
    {"broken by a new lead", "\xF0\x9F\xC3\xA9", {Kind::Refused, 0, 2}},
};

TEST(Utf8, FirstCharacter) {
  for (const Utf8Case& c : kCases) {
    const Utf8Char got = firstUtf8Char(c.bytes);
    EXPECT_EQ(got.kind, c.first.kind) << c.what;
    EXPECT_EQ(got.length, c.first.length) << c.what;
    // Kind and length are checked for each row, but only a valid one has a code point to compare
    // and encode.
    if (c.first.kind != Kind::Valid) continue;
    EXPECT_EQ(got.codePoint, c.first.codePoint) << c.what;
    // The encoder writes every well-formed character back as it came.
    std::string again;
    appendUtf8(again, got.codePoint);
    // Bytes after the first character are dropped before comparing: "ab" has length 1, so the
    // encoder must return just "a".
    EXPECT_EQ(again, c.bytes.substr(0, c.first.length)) << c.what;
  }
}

}  // namespace
}  // namespace qa
