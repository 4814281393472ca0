// What a learner types in a terminal reaching a line entry through the key decoder: keys
// without a character (function keys, arrows, Alt with a key) and whatever the terminal sends
// besides keys type nothing, and the characters around them arrive as typed.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "frontends/terminal/key_decoder.h"
#include "testing/memory_files.h"
#include "testing/printed_bytes.h"
#include "testing/scripted_device.h"

namespace qa::term {
namespace {

struct TypedCase {
  const char* name;
  // Each piece is one read, as a person's keys arrive apart.
  std::vector<std::string> reads;
  std::string entry;
};

void PrintTo(const TypedCase& c, std::ostream* out) {
  *out << c.name;
  for (const std::string& read : c.reads) {
    *out << ' ';
    printBytes(read, out);
  }
}

class TerminalLineEntry : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TerminalLineEntry, TypesOnlyTheCharacters) {
  ScriptedDevice dev;
  MemoryFiles files;
  MersenneRandom random;
  Console console(dev, files, random);
  KeyDecoder decoder;
  std::int64_t now = 0;
  for (const std::string& read : GetParam().reads) {
    for (const KeyEvent& event : decoder.feed(read, now)) dev.press(event.key);
    // Keys a person types lie further apart than the wait for the rest of a sequence.
    now += kEscapeDelayMicros * 3;
    for (const KeyEvent& event : decoder.expire(now)) dev.press(event.key);
  }
  dev.press(Key::character(keys::kEnter));
  EXPECT_EQ(console.inputText("Answer"), GetParam().entry);
  EXPECT_EQ(dev.keysLeft(), 0u);
}

// Esc and the digit after it are two literals, kept apart from the hex escape.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
const TypedCase kTyped[] = {
    {"FunctionKeys", {"1", "\x1bOP", "\x1b[15~", "\x1b[24~", "\x1b[[A", "\x1b[11~", "2"}, "12"},
    {"ArrowsAndEditingKeys",
     {"3", "\x1b[D", "\x1bOC", "\x1b[1;5A", "\x1b[2~", "\x1b[3~", "\x1b[H", "\x1b[6~", "4"},
     "34"},
    {"AltDigitsAndLetters",
     {"5",
      "\x1b"
      "1",
      "\x1b"
      "0",
      "\x1bq", "\x1bP", "\x1bX", "6"},
     "56"},
    {"AltOtherKeysTypeTheKey", {"7", "\x1b-", "8"}, "7-8"},
    {"ShiftTabAndLoneEsc", {"9", "\x1b[Z", "\x1b", "0"}, "90"},
    {"RepliesAndReports",
     {"1", "\x1b]11;rgb:0000/0000/0000\x07", "\x1b[M !!", "\x1b[", "\x1b[?62;4c",
      "\x1bP1$r0m\x1b\\", "2"},
     "12"},
};
// NOLINTEND(bugprone-suspicious-missing-comma)

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalLineEntry, ::testing::ValuesIn(kTyped),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace qa::term
