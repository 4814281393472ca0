#include "frontends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include "testing/printed_bytes.h"

namespace qa::term {
namespace {

using Kind = KeyEvent::Kind;

KeyEvent k(const Key& key) { return {Kind::Key, key}; }
// The parameter is a char, so control codes such as 13 pass as they are, while codes above 127 are
// written with a cast, as in ch(static_cast<char>(246)).
KeyEvent ch(char c) { return k(Key::character(c)); }
KeyEvent ext(std::uint8_t scan) { return k(Key::extended(scan)); }

// Feeds the bytes whole and then one at a time; both must give the same keys, since a
// terminal may hand a sequence over in pieces.
std::vector<KeyEvent> decodeWhole(std::string_view bytes) {
  // The decoder is new for each call, so nothing held from one case can leak into the next.
  KeyDecoder decoder;
  std::vector<KeyEvent> out = decoder.feed(bytes, 0);
  // Without the flush, bytes that could still begin a sequence would be missing from the result: a
  // lone "\x1b" comes out as ch(27) only here.
  std::vector<KeyEvent> rest = decoder.flush();
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// All bytes carry time 0, so the escape delay never runs out between them and only the splitting
// is tested: "\x1b[A" takes three feeds and must still give one Up key.
std::vector<KeyEvent> decodeBytewise(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  for (char c : bytes) {
    // The explicit length of 1 lets a zero byte through, which the CtrlSpaceDropped case needs.
    // The view points at the loop's own copy of the byte, so it is good only until the next turn.
    std::vector<KeyEvent> got = decoder.feed(std::string_view(&c, 1), 0);
    out.insert(out.end(), got.begin(), got.end());
  }
  std::vector<KeyEvent> rest = decoder.flush();
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

struct DecodeCase {
  const char* name;
  // A plain literal converted to std::string stops at its first zero byte, so a case containing
  // one must give its length, as std::string("x\0y", 3) does.
  std::string bytes;
  std::vector<KeyEvent> keys;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as the struct.
void PrintTo(const DecodeCase& c, std::ostream* out) {
  *out << c.name << ' ';
  printBytes(c.bytes, out);
}

class KeySequences : public ::testing::TestWithParam<DecodeCase> {};

// Runs for the cases of both kCases and kNotKeys. Each decoding is compared with the same list, so
// a sequence whose result depended on how the reads were cut would fail one of the two checks.
TEST_P(KeySequences, DecodeWholeAndInPieces) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(decodeWhole(c.bytes), c.keys);
  EXPECT_EQ(decodeBytewise(c.bytes), c.keys);
}

// Literals are split after some hex escapes because an escape takes in every hex digit that
// follows: "\x03" "2" is two bytes, while "\x032" would be a single escape. No split is needed
// before a character such as q, which is no hex digit.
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
    // The start of a control sequence that never ends is no key and types nothing.
    {"CutCsiTypesNothing", "\x1b[", {}},
    {"CutCsiWithParametersTypesNothing", "\x1b[12;", {}},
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

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique
// within its instantiation, so a new case needs a name that keeps to both.
INSTANTIATE_TEST_SUITE_P(Terminal, KeySequences, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// What a terminal sends that is not a key: replies to queries, reports, strings. Each is
// consumed whole; the keys around it stay.
const DecodeCase kNotKeys[] = {
    {"OscColourReplyEndedByBell",
     "1\x1b]11;rgb:0000/0000/0000\x07"
     "2",
     {ch('1'), ch('2')}},
    {"OscColourReplyEndedBySt",
     "\x1b]10;rgb:ffff/ffff/ffff\x1b\\"
     "3",
     {ch('3')}},
    {"OscStartAloneTypesNothing", "\x1b]", {}},
    {"X10MouseReport",
     "\x1b[M !!"
     "4",
     {ch('4')}},
    {"X10MouseReportFarRight",
     "\x1b[M#\xff\x90"
     "5",
     {ch('5')}},
    {"SgrMouseReports",
     "\x1b[<0;10;5M\x1b[<0;10;5m"
     "6",
     {ch('6')}},
    {"FocusReports",
     "\x1b[I\x1b[O"
     "7",
     {ch('7')}},
    {"PrimaryDeviceAttributes",
     "\x1b[?63;1;2;4;6;9;15;22c"
     "8",
     {ch('8')}},
    {"GraphicsAttributes",
     "\x1b[?2;0;1000;1000S\x1b[?1;0;256S"
     "9",
     {ch('9')}},
    {"WindowSizeReplies",
     "\x1b[4;350;640t\x1b[6;14;8t"
     "0",
     {ch('0')}},
    {"ModeReport",
     "\x1b[?2026;2$y"
     "1",
     {ch('1')}},
    {"ControlByteEndsASequence", "\x1b[12\r", {ch(13)}},
    {"CtrlCInsideASequenceStillInterrupts", "\x1b[1;\x03", {{Kind::Interrupt, {}}}},
    {"OverlongSequenceDroppedToItsEnd",
     "\x1b[" + std::string(kMaxSequence * 2, '1') + "m" + "2",
     {ch('2')}},
    {"OverlongStringDroppedToItsEnd",
     "\x1b]" + std::string(kMaxReply * 3, 'x') + "\x07" + "3",
     {ch('3')}},
    {"CancelEndsAString",
     "\x1b]52;c;YWJj\x18"
     "4",
     {ch('4')}},
    {"EscInsideAStringBeginsASequence", "\x1b]4;1;?\x1b[A", {ext(keys::kUp)}},
};

// No reply is awaited here, so these cases show that replies and reports are swallowed even when
// nobody asked for them. The prefix must differ from the one above, since both instantiate the
// same fixture.
INSTANTIATE_TEST_SUITE_P(NotKeys, KeySequences, ::testing::ValuesIn(kNotKeys),
                         [](const auto& test) { return std::string(test.param.name); });

// Strings that begin with ESC P, ESC X, ESC ^ or ESC _: replies while one is awaited or when
// the string arrives in one read, Alt with the key when typed.
struct StringCase {
  const char* name;
  std::string bytes;
  // Expected from both runs, awaited or not; the replies below are compared only for the awaiting
  // decoder.
  std::vector<KeyEvent> keys;
  // What comes of the bytes while a reply is awaited, each as it arrived.
  std::vector<std::string> replies;
};

void PrintTo(const StringCase& c, std::ostream* out) {
  *out << c.name << ' ';
  printBytes(c.bytes, out);
}

class StringReplies : public ::testing::TestWithParam<StringCase> {};

// The second run cannot use decodeBytewise: unless a reply is awaited, an ESC P that ends a read
// is taken at once as Alt+P, and the rest of the string would then be typed.
TEST_P(StringReplies, ConsumedInOneReadOrWhileAwaitedInPieces) {
  const StringCase& c = GetParam();
  EXPECT_EQ(decodeWhole(c.bytes), c.keys);

  KeyDecoder awaiting;
  awaiting.awaitReply(true);
  std::vector<KeyEvent> keys;
  for (char byte : c.bytes) {
    std::vector<KeyEvent> got = awaiting.feed(std::string_view(&byte, 1), 0);
    keys.insert(keys.end(), got.begin(), got.end());
  }
  std::vector<KeyEvent> rest = awaiting.flush();
  keys.insert(keys.end(), rest.begin(), rest.end());
  EXPECT_EQ(keys, c.keys);
  EXPECT_EQ(awaiting.takeReplies(), c.replies);
}

// The byte \x18 cancels a string, so its text yields neither keys nor a reply, yet the 7 after it
// is typed. The last case shows that ESC [ and ESC ] replies are collected too, with the keys
// between them kept in order.
const StringCase kStrings[] = {
    {"RequestStatusReply",
     "\x1bP1$r0m\x1b\\"
     "4",
     {ch('4')},
     {"\x1bP1$r0m\x1b\\"}},
    {"VersionReply", "\x1bP>|XTerm(379)\x1b\\", {}, {"\x1bP>|XTerm(379)\x1b\\"}},
    {"ApplicationProgramCommand",
     "\x1b_Gi=1;OK\x1b\\"
     "5",
     {ch('5')},
     {"\x1b_Gi=1;OK\x1b\\"}},
    {"StartOfString", "\x1bXanything\x1b\\", {}, {"\x1bXanything\x1b\\"}},
    {"PrivacyMessage",
     "\x1b^note\x07"
     "6",
     {ch('6')},
     {"\x1b^note\x07"}},
    {"CancelledString",
     "\x1bPabc\x18"
     "7",
     {ch('7')},
     {}},
    {"RepliesBesideKeys",
     "1\x1b[?62;4c"
     "2\x1b]11;rgb:0/0/0\x07",
     {ch('1'), ch('2')},
     {"\x1b[?62;4c", "\x1b]11;rgb:0/0/0\x07"}},
};

INSTANTIATE_TEST_SUITE_P(Terminal, StringReplies, ::testing::ValuesIn(kStrings),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(KeyDecoder, TypedStringIntroducersAreAltKeys) {
  // A person's Alt+P arrives alone; so do the Esc and the key of Alt+^.
  const struct {
    const char* typed;
    // Alt with a letter gives one scan code, while ^ and _ give Esc and then the character, so the
    // list holds one or two events.
    std::vector<KeyEvent> keys;
  } typed[] = {{"\x1bP", {ext(25)}},
               {"\x1bX", {ext(45)}},
               {"\x1b^", {ch(27), ch('^')}},
               {"\x1b_", {ch(27), ch('_')}}};
  for (const auto& t : typed) {
    // Skipping the ESC leaves just the printable character in the failure message.
    SCOPED_TRACE(t.typed + 1);
    KeyDecoder decoder;
    EXPECT_EQ(decoder.feed(t.typed, 0), t.keys);
    EXPECT_FALSE(decoder.pending());
    // Typed while a reply is awaited, the introducer waits for the rest of a string and is
    // the same key once none comes.
    KeyDecoder awaiting;
    awaiting.awaitReply(true);
    EXPECT_TRUE(awaiting.feed(t.typed, 0).empty());
    // The bytes were fed at time 0, so this is the first moment at which the wait is over.
    EXPECT_EQ(awaiting.expire(kEscapeDelayMicros), t.keys);
    EXPECT_FALSE(awaiting.pending());
    EXPECT_TRUE(awaiting.takeReplies().empty());
  }
}

TEST(KeyDecoder, RepliesAreKeptOnlyWhileAwaited) {
  KeyDecoder decoder;
  // This reply is consumed but not stored, and asking for replies afterwards does not bring it
  // back.
  EXPECT_TRUE(decoder.feed("\x1b[?62;4c", 0).empty());
  EXPECT_TRUE(decoder.takeReplies().empty());
  decoder.awaitReply(true);
  EXPECT_TRUE(decoder.feed("\x1b[?62;4c", 0).empty());
  EXPECT_EQ(decoder.takeReplies(), std::vector<std::string>{"\x1b[?62;4c"});
  // Taking the replies empties the store but does not end the waiting: the flood below is
  // collected without another awaitReply.
  EXPECT_TRUE(decoder.takeReplies().empty());
  // A flood of replies keeps only the first ones.
  std::string flood;
  for (std::size_t i = 0; i < kMaxReplies * 2; ++i) flood += "\x1b[?1;0;256S";
  EXPECT_TRUE(decoder.feed(flood, 0).empty());
  EXPECT_EQ(decoder.takeReplies().size(), kMaxReplies);
}

// Replies in 8-bit controls, raw or as UTF-8, read as their 7-bit forms while a reply is
// awaited, in one read or byte by byte; characters typed meanwhile whose UTF-8 bytes fall in
// the same range stay characters.
TEST(KeyDecoder, EightBitRepliesReadAsTheirSevenBitForms) {
  const struct {
    const char* name;
    bool utf8;
    std::string bytes;
    std::vector<KeyEvent> keys;
    std::vector<std::string> replies;
  } cases[] = {
      {"RawCsi", true, "\x9b?62;22c", {}, {"\x1b[?62;22c"}},
      {"Utf8Csi", true, "\xc2\x9b?62;22c", {}, {"\x1b[?62;22c"}},
      {"Latin1Csi", false, "\x9b?62;22c", {}, {"\x1b[?62;22c"}},
      {"RawDcs",
       true,
       "\x90"
       "1$r0m\x9c"
       "4",
       {ch('4')},
       {"\x1bP1$r0m\x1b\\"}},
      {"Utf8Dcs",
       true,
       "\xc2\x90"
       "1$r0m\xc2\x9c"
       "4",
       {ch('4')},
       {"\x1bP1$r0m\x1b\\"}},
      {"Latin1Dcs",
       false,
       "\x90"
       "1$r0m\x9c",
       {},
       {"\x1bP1$r0m\x1b\\"}},
      {"TypedCharactersAround",
       true,
       "\xc3\x9f\x9b?62c\xc3\x87",
       {ch(static_cast<char>(225)), ch(static_cast<char>(128))},
       {"\x1b[?62c"}},
      {"StringTextKeepsItsCharacters", true, "\x1b]l\xc3\x9c\x9c", {}, {"\x1b]l\xc3\x9c\x1b\\"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::size_t readSize : {c.bytes.size(), std::size_t{1}}) {
      KeyDecoder decoder(c.utf8);
      decoder.awaitReply(true);
      std::vector<KeyEvent> keys;
      for (std::size_t at = 0; at < c.bytes.size(); at += readSize) {
        const std::vector<KeyEvent> got = decoder.feed(c.bytes.substr(at, readSize), 0);
        keys.insert(keys.end(), got.begin(), got.end());
      }
      EXPECT_EQ(keys, c.keys);
      EXPECT_EQ(decoder.takeReplies(), c.replies);
    }
  }
}

TEST(KeyDecoder, ReplySplitAfterItsEscWaitsWhileAwaited) {
  KeyDecoder decoder;
  decoder.awaitReply(true);
  EXPECT_TRUE(decoder.feed("\x1b", 0).empty());
  EXPECT_TRUE(decoder.expire(kEscapeDelayMicros * 5).empty());
  EXPECT_TRUE(decoder.feed("[?63;1;2;4;6c", kEscapeDelayMicros * 5).empty());
  EXPECT_EQ(decoder.takeReplies(), std::vector<std::string>{"\x1b[?63;1;2;4;6c"});
  // Once the wait is over, an Esc alone is the Esc key again.
  EXPECT_TRUE(decoder.feed("\x1b", 0).empty());
  decoder.awaitReply(false);
  EXPECT_EQ(decoder.expire(kEscapeDelayMicros), std::vector<KeyEvent>{ch(27)});
}

TEST(KeyDecoder, EndlessStringEndsAtItsBoundAndKeepsCtrlC) {
  for (const bool awaiting : {false, true}) {
    SCOPED_TRACE(awaiting);
    KeyDecoder decoder;
    decoder.awaitReply(awaiting);
    EXPECT_EQ(decoder.feed("\x1bPqqqq\x03", 0),
              (std::vector<KeyEvent>{{KeyEvent::Kind::Interrupt, {}}}));
    EXPECT_FALSE(decoder.pending());
    // Past the bound the string is over; what follows is read as keys.
    const std::string endless = "\x1bP" + std::string(kLongestString - 2, 'q') + "5";
    EXPECT_EQ(decoder.feed(endless, 0), std::vector<KeyEvent>{ch('5')});
    EXPECT_TRUE(decoder.takeReplies().empty());
  }
}

TEST(KeyDecoder, StringWaitsForItsEndOnTheClock) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b]11;rgb:00", 0).empty());
  EXPECT_TRUE(decoder.pending());
  EXPECT_TRUE(decoder.expire(kEscapeDelayMicros - 1).empty());
  // The piece ends in an ESC that may be the first half of the terminator ESC \. The next read
  // supplies the backslash, which closes the string, so only the 9 behind it is a key.
  EXPECT_TRUE(decoder.feed("00/0000/0000\x1b", 10).empty());
  EXPECT_TRUE(decoder.feed("\\9", 20) == std::vector<KeyEvent>{ch('9')});
  EXPECT_FALSE(decoder.pending());
  // Cut off and given up on, the rest of the string is lost; what follows is typed.
  EXPECT_TRUE(decoder.feed("\x1b]11;rgb:00", 0).empty());
  EXPECT_TRUE(decoder.expire(kEscapeDelayMicros).empty());
  EXPECT_EQ(decoder.feed("5", kEscapeDelayMicros), std::vector<KeyEvent>{ch('5')});
}

TEST(KeyDecoder, LoneEscWaitsUntilFlushed) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b", 0).empty());
  EXPECT_TRUE(decoder.pending());
  // The rest of an arrow key arriving late still makes the arrow.
  EXPECT_EQ(decoder.feed("[A", 0), std::vector<KeyEvent>{ext(keys::kUp)});
  EXPECT_FALSE(decoder.pending());
  EXPECT_TRUE(decoder.feed("\x1b", 0).empty());
  // The flush gives up the Esc without regard to the clock, which has stayed at 0 throughout.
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
  // This byte moves the deadline from 1 to 1.75 delays, so the expire at 1 delay yields nothing
  // and the final byte at 1.5 delays still completes the arrow.
  EXPECT_TRUE(decoder.feed("[", late).empty());
  EXPECT_TRUE(decoder.expire(kEscapeDelayMicros).empty());
  EXPECT_EQ(decoder.feed("A", 2 * late), std::vector<KeyEvent>{ext(keys::kUp)});

  // Half a character that never gets its other half types nothing.
  EXPECT_TRUE(decoder.feed("\xc3", 0).empty());
  // Unlike a held ESC, which becomes a key when its time is up, an unfinished UTF-8 character is
  // discarded.
  EXPECT_TRUE(decoder.expire(kEscapeDelayMicros).empty());
  EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, PastedTextArrivesInOrder) {
  KeyDecoder decoder;
  const std::string paste = "12\r-3.5\r\x1b[Cn\r";
  const std::vector<KeyEvent> expected = {ch('1'),           ch('2'), ch(13),  ch('-'),
                                          ch('3'),           ch('.'), ch('5'), ch(13),
                                          ext(keys::kRight), ch('n'), ch(13)};
  // One feed must return all eleven events, with the arrow sequence ending at its C so that the n
  // after it is typed.
  EXPECT_EQ(decoder.feed(paste, 0), expected);
  EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, Latin1TerminalBytesAreCharacters) {
  // With false the bytes are read as Latin-1: \xe9 and \xf7 give 130 and 246, the same codes as
  // the two-byte UTF-8 forms in the table above. Read as UTF-8, \xe9 would instead begin a
  // three-byte character.
  KeyDecoder decoder(false);
  EXPECT_EQ(decoder.feed("\xe9\xf7", 0),
            (std::vector<KeyEvent>{ch(static_cast<char>(130)), ch(static_cast<char>(246))}));
}

}  // namespace
}  // namespace qa::term
