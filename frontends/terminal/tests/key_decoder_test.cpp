#include "frontends/terminal/key_decoder.h"

#include <gtest/gtest.h>

namespace qa::term {
namespace {

using Kind = KeyEvent::Kind;

KeyEvent k(const Key& key) { return {Kind::Key, key}; }
KeyEvent ch(char c) { return k(Key::character(c)); }
KeyEvent ext(std::uint8_t scan) { return k(Key::extended(scan)); }

// Feeds the bytes whole and then one at a time; both must give the same keys, since a
// terminal may hand a sequence over in pieces.
std::vector<KeyEvent> decodeWhole(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out = decoder.feed(bytes, 0);
  std::vector<KeyEvent> rest = decoder.flush();
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

std::vector<KeyEvent> decodeBytewise(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  for (char c : bytes) {
    std::vector<KeyEvent> got = decoder.feed(std::string_view(&c, 1), 0);
    out.insert(out.end(), got.begin(), got.end());
  }
  std::vector<KeyEvent> rest = decoder.flush();
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<KeyEvent> keys;
};

class KeySequences : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeySequences, DecodeWholeAndInPieces) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(decodeWhole(c.bytes), c.keys);
  EXPECT_EQ(decodeBytewise(c.bytes), c.keys);
}

const DecodeCase kCases[] = {
    {"Digits", "123", {ch('1'), ch('2'), ch('3')}},
    {"EnterIsCarriageReturn", "\r", {ch(13)}},
    {"LineFeedAloneIsEnter", "a\nb", {ch('a'), ch(13), ch('b')}},
    {"CrLfIsOneEnter", "7\r\n8", {ch('7'), ch(13), ch('8')}},
    {"TwoEntersStayTwo", "\r\r", {ch(13), ch(13)}},
    {"DeleteByteIsBackspace", "\x7f", {ch(8)}},
    {"CtrlHIsBackspace", "\x08", {ch(8)}},
    {"Tab", "\t", {ch(9)}},
    {"CtrlSpaceDropped", std::string("x\0y", 3), {ch('x'), ch('y')}},
    {"CtrlCInterrupts",
     "1\x03"
     "2",
     {ch('1'), {Kind::Interrupt, {}}, ch('2')}},
    {"CtrlZSuspends", "\x1a", {{Kind::Suspend, {}}}},
    {"ArrowsNormalMode",
     "\x1b[A\x1b[B\x1b[C\x1b[D",
     {ext(keys::kUp), ext(keys::kDown), ext(keys::kRight), ext(keys::kLeft)}},
    {"ArrowsApplicationMode", "\x1bOA\x1bOD", {ext(keys::kUp), ext(keys::kLeft)}},
    {"ModifiedArrowIsTheArrow", "\x1b[1;5C", {ext(keys::kRight)}},
    {"HomeEndXterm",
     "\x1b[H\x1b[F\x1bOH\x1bOF",
     {ext(keys::kHome), ext(keys::kEnd), ext(keys::kHome), ext(keys::kEnd)}},
    {"HomeEndVt",
     "\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
     {ext(keys::kHome), ext(keys::kEnd), ext(keys::kHome), ext(keys::kEnd)}},
    {"EditingKeys",
     "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
     {ext(keys::kInsert), ext(keys::kDelete), ext(keys::kPageUp), ext(keys::kPageDown)}},
    {"ShiftedDeleteRxvt", "\x1b[3$", {ext(keys::kDelete)}},
    {"F1ToF4Ss3",
     "\x1bOP\x1bOQ\x1bOR\x1bOS",
     {ext(keys::kF1), ext(keys::kF1 + 1), ext(keys::kF1 + 2), ext(keys::kF1 + 3)}},
    {"F1Rxvt", "\x1b[11~", {ext(keys::kF1)}},
    {"F5ToF12",
     "\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
     {ext(keys::kF1 + 4), ext(keys::kF1 + 5), ext(keys::kF1 + 9), ext(keys::kF11),
      ext(keys::kF12)}},
    {"LinuxConsoleF1F5", "\x1b[[A\x1b[[E", {ext(keys::kF1), ext(keys::kF1 + 4)}},
    {"ShiftTab", "\x1b[Z", {ext(15)}},
    {"KeypadApplicationMode",
     "\x1bOp\x1bOy\x1bOM\x1bOk\x1bOm\x1bOn",
     {ch('0'), ch('9'), ch(13), ch('+'), ch('-'), ch('.')}},
    {"UnknownSequenceDropped",
     "\x1b[?1;2c"
     "5",
     {ch('5')}},
    {"PasteMarkersDropped", "\x1b[200~12\x1b[201~", {ch('1'), ch('2')}},
    {"LoneEscAtEnd", "\x1b", {ch(27)}},
    {"EscEsc", "\x1b\x1b", {ch(27), ch(27)}},
    // Alt with a digit or a letter is the PC's Alt key, without a character; with anything
    // else it is Esc, then the key.
    {"AltDigitsAndLettersAreScanCodes",
     "\x1b"
     "1\x1b"
     "9\x1b"
     "0\x1bq\x1bP\x1b"
     "a\x1bl\x1bx\x1bM",
     {ext(120), ext(128), ext(129), ext(16), ext(25), ext(30), ext(38), ext(45), ext(50)}},
    {"AltOtherKeyIsEscThenKey", "\x1b-", {ch(27), ch('-')}},
    {"CutCsiGivesEscAndText", "\x1b[", {ch(27), ch('[')}},
    {"Utf8Division",
     "12\xc3\xb7"
     "4",
     {ch('1'), ch('2'), ch(static_cast<char>(246)), ch('4')}},
    {"Utf8AccentedLetter", "\xc3\xa9", {ch(static_cast<char>(130))}},
    {"Utf8BoxCharacter", "\xe2\x95\x90", {ch(static_cast<char>(205))}},
    {"Utf8WithoutCp437Dropped",
     "a\xe2\x82\xac"
     "b\xf0\x9f\x98\x80"
     "c",
     {ch('a'), ch('b'), ch('c')}},
    {"BrokenUtf8Dropped",
     "\xc3"
     "a\x80"
     "b",
     {ch('a'), ch('b')}},
    {"CutUtf8AtEndDropped", "z\xe2\x95", {ch('z')}},
    {"OverlongUtf8Refused",
     "\xe0\x81\x81"
     "d",
     {ch('d')}},
};

INSTANTIATE_TEST_SUITE_P(Terminal, KeySequences, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, LoneEscWaitsUntilFlushed) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b", 0).empty());
  EXPECT_TRUE(decoder.pending());
  // The rest of an arrow key arriving late still makes the arrow.
  EXPECT_EQ(decoder.feed("[A", 0), std::vector<KeyEvent>{ext(keys::kUp)});
  EXPECT_FALSE(decoder.pending());
  EXPECT_TRUE(decoder.feed("\x1b", 0).empty());
  EXPECT_EQ(decoder.flush(), std::vector<KeyEvent>{ch(27)});
  EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, HeldBytesWaitOnTheClockFromTheirLatestByte) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b", 0).empty());
  EXPECT_EQ(decoder.heldUntil(), kEscapeDelayMicros);
  EXPECT_TRUE(decoder.expire(kEscapeDelayMicros - 1).empty());
  EXPECT_EQ(decoder.expire(kEscapeDelayMicros), std::vector<KeyEvent>{ch(27)});
  EXPECT_FALSE(decoder.pending());

  // A sequence typed slowly keeps waiting as long as its bytes keep coming.
  const std::int64_t late = kEscapeDelayMicros * 3 / 4;
  EXPECT_TRUE(decoder.feed("\x1b", 0).empty());
  EXPECT_TRUE(decoder.feed("[", late).empty());
  EXPECT_TRUE(decoder.expire(kEscapeDelayMicros).empty());
  EXPECT_EQ(decoder.feed("A", 2 * late), std::vector<KeyEvent>{ext(keys::kUp)});

  // Half a character that never gets its other half types nothing.
  EXPECT_TRUE(decoder.feed("\xc3", 0).empty());
  EXPECT_TRUE(decoder.expire(kEscapeDelayMicros).empty());
  EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, PastedTextArrivesInOrder) {
  KeyDecoder decoder;
  const std::string paste = "12\r-3.5\r\x1b[Cn\r";
  const std::vector<KeyEvent> expected = {ch('1'),           ch('2'), ch(13),  ch('-'),
                                          ch('3'),           ch('.'), ch('5'), ch(13),
                                          ext(keys::kRight), ch('n'), ch(13)};
  EXPECT_EQ(decoder.feed(paste, 0), expected);
  EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, Latin1TerminalBytesAreCharacters) {
  KeyDecoder decoder(false);
  EXPECT_EQ(decoder.feed("\xe9\xf7", 0),
            (std::vector<KeyEvent>{ch(static_cast<char>(130)), ch(static_cast<char>(246))}));
}

}  // namespace
}  // namespace qa::term
