/*
 * Checks the console from number formats and line entry to graphics, tones and the settings file.
 * Most tests queue keys on a scripted device, call the console, and then compare the cells,
 * pixels, cursor, speech or file contents that result. The script must be queued before the call
 * that reads it, because a wait without limit on an empty script throws. Pure functions are
 * checked through tables of cases, with the standard library as the yardstick where it has the
 * same operation.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/nearest_whole.h"
#include "console/screen_text.h"
#include "console/tune.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/said.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

// ScriptedRun brings the console, device and files that the tests use as con, dev and files.
// GoogleTest builds a new fixture object for each test, so changes to these members do not carry
// over.
struct ConsoleFixture : ::testing::Test, ScriptedRun {};

// ---- Number format ----

TEST(NumberFormat, SignPositionDigitsAndTrailingSpace) {
  struct Case {
    float value;
    const char* text;
  };
  // A number has at most seven significant digits and no zero before the point. 9999999 still fits
  // as a whole number, while 10000000 needs an exponent, written with at least two digits.
  // 123456789 is rounded to 1.234568E+08. Negative zero prints without its sign.
  const Case cases[] = {
      {0, " 0 "},
      {5, " 5 "},
      {-3, "-3 "},
      {6.5f, " 6.5 "},
      {13.5f, " 13.5 "},
      {-6, "-6 "},
      {100, " 100 "},
      {9999999.0f, " 9999999 "},
      {1234567.0f, " 1234567 "},
      {0.5f, " .5 "},
      {-0.25f, "-.25 "},
      {0.1f, " .1 "},
      {1.0f / 3, " .3333333 "},
      {2.0f / 3, " .6666667 "},
      {10000000.0f, " 1E+07 "},
      {123456789.0f, " 1.234568E+08 "},
      {0.0001f, " .0001 "},
      {1e-8f, " 1E-08 "},
      {3.4e38f, " 3.4E+38 "},
      {-0.0f, " 0 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Console::formatNumber(c.value), c.text) << c.value;
  }
  // numberText keeps the place for the sign but leaves out the space after the number.
  EXPECT_EQ(Console::numberText(7), " 7");
  EXPECT_EQ(Console::numberText(-12), "-12");
}

// ---- Number input ----

TEST(NumberInput, AcceptsOnlyOneDecimalNumber) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // An exponent may be written with D as well as E. A value too small for a float is accepted as
  // 0, as with 1e-50, but one too large is refused, as with 1e39. The words inf and nan and the
  // form 0x10 are refused although strtof would read them.
  const Case cases[] = {
      {"12", 12.0f},
      {"  12  ", 12.0f},
      {"-2.5", -2.5f},
      {"+7", 7.0f},
      {"13.50", 13.5f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1E2", 100.0f},
      {"1e+2", 100.0f},
      {"2.5D-1", 0.25f},
      {"1d3", 1000.0f},
      {"3.4E38", 3.4e38f},
      {"1e-50", 0.0f},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"inf", std::nullopt},
      {"-infinity", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
      {"&H10", std::nullopt},
      {"1 2", std::nullopt},
      {"1,2", std::nullopt},
      {"1,", std::nullopt},
      {"12a", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"+.", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"--1", std::nullopt},
      {"1e39", std::nullopt},
      {"-1e39", std::nullopt},
      {"1e99999", std::nullopt},
      {"99999999999999999999999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Console::parseNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

// Whole numbers of up to seven digits take a short way; it must give what strtof gives.
TEST(ParseNumber, WholeNumbersAsStrtofReadsThem) {
  // "0000012" has seven digits and "12345678" eight, so both sides of the short way's limit are
  // covered. 16777217 is 2^24 + 1, which a float cannot hold, so both readings must round it to
  // 16777216.
  const char* texts[] = {"0",        "-0",       "+0",       "7",        "-7",
                         "+42",      "0000012",  "9999999",  "-9999999", "16777217",
                         "-0000000", "00000000", "12345678", "3.",       "-.5"};
  for (const char* text : texts) {
    const std::optional<float> value = Console::parseNumber(text);
    ASSERT_TRUE(value) << text;
    const float expected = std::strtof(text, nullptr);
    EXPECT_EQ(*value, expected) << text;
    // Negative zero compares equal to zero, so the check above would miss a lost sign in "-0" or
    // "-0000000".
    EXPECT_EQ(std::signbit(*value), std::signbit(expected)) << text;
  }
  // A step of 7 runs through varying last digits and both signs without trying all 200001 numbers.
  for (int n = -100000; n <= 100000; n += 7) {
    EXPECT_EQ(Console::parseNumber(std::to_string(n)), static_cast<float>(n)) << n;
  }
}

TEST(NumberValue, NumberAtTheStartOrZero) {
  struct Case {
    std::string text;
    float value;
  };
  // Unlike parseNumber, this reads as far as the number goes: "2.9abc" gives 2.9, and text without
  // a number at its start gives 0. The length 2 is passed because a string built from the bare
  // literal would end at its zero byte.
  const Case cases[] = {
      {"1", 1},   {"6", 6},         {"0", 0}, {"a", 0}, {"\r", 0}, {std::string("\0H", 2), 0},
      {" 3x", 3}, {"2.9abc", 2.9f}, {"", 0},  {"-", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Console::numberValue(c.text), c.value) << c.text;
}

// ---- Printing, tab, zones, wrapping, scrolling ----

TEST_F(ConsoleFixture, PrintLeavesTheCursorAndPrintLineEndsTheLine) {
  con.locate(3, 10);
  con.print("ab");
  EXPECT_EQ(con.row(), 3);
  EXPECT_EQ(con.col(), 12);
  con.printLine("c");
  EXPECT_EQ(con.row(), 4);
  EXPECT_EQ(con.col(), 1);
  EXPECT_EQ(screenText(con.screen(), 3, 3), std::string(9, ' ') + "abc");
}

TEST_F(ConsoleFixture, TabWritesSpacesOrStartsANewRow) {
  struct Case {
    int startCol;
    int tabTo;
    int row;
    int col;
  };
  // The third case starts at column 20, beyond the target 12, so the cursor must drop to row 2
  // before moving to column 12.
  const Case cases[] = {
      {5, 12, 1, 12},   // spaces up to the column
      {12, 12, 1, 12},  // already there: nothing written
      {20, 12, 2, 12},  // past it: next row first
  };
  for (const Case& c : cases) {
    con.cls();
    con.locate(1, c.startCol);
    con.tab(c.tabTo);
    EXPECT_EQ(con.row(), c.row) << c.startCol;
    EXPECT_EQ(con.col(), c.col) << c.startCol;
  }
  // The spaces are written in the current colours over what was there.
  con.cls();
  con.locate(1, 1);
  con.print("xxxxxxxx");
  con.color(14, 1);
  con.locate(1, 2);
  // Going from column 2 to column 6 overwrites columns 2 to 5 with four spaces; the x in column 1
  // and those in columns 6 to 8 stay.
  con.tab(6);
  EXPECT_EQ(screenText(con.screen(), 1, 1), "x    xxx");
  EXPECT_EQ(con.screen().cell(1, 3).bg, 1);
}

TEST_F(ConsoleFixture, NumbersFollowedBySpacesUpToTheNextPrintZone) {
  // Zones are 14 columns wide and start at 1, 15, 29 and so on. " 70 " ends in column 4 and is
  // padded to column 14; the 41 then has its sign place in column 15 and its digits in 16 and 17.
  con.printNumberZone(70);
  con.printNumberLine(41);
  EXPECT_EQ(screenText(con.screen(), 1, 1), " 70" + std::string(12, ' ') + "41");
  con.locate(2, 60);
  con.printNumberZone(5);  // ends at column 63: next zone 71
  EXPECT_EQ(con.col(), 71);
  // " 5 " fills columns 75 to 77. The next zone would start at 85, beyond column 80, so the cursor
  // goes to the start of row 4.
  con.locate(3, 75);
  con.printNumberZone(5);  // past the last zone: a new row
  EXPECT_EQ(con.row(), 4);
  EXPECT_EQ(con.col(), 1);
}

TEST_F(ConsoleFixture, PrintPastColumn80ContinuesOnTheNextRow) {
  con.locate(1, 78);
  // Columns 78 to 80 take "abc", and "de" goes on at column 1 of row 2.
  con.print("abcde");
  EXPECT_EQ(screenText(con.screen(), 1, 2), std::string(77, ' ') + "abc\nde");
  // Exactly 80 characters and a line end advance one row, not two.
  con.locate(5, 1);
  con.printLine(std::string(80, 'z'));
  EXPECT_EQ(con.row(), 6);
}

TEST_F(ConsoleFixture, LineEndOnTheLastRowScrollsCellsAndPixels) {
  con.selectGraphicsScreen(0);
  con.color(15, 1);
  con.cls();
  con.locate(2, 1);
  con.print("top");
  // Text rows are 14 pixels high, so row 25 covers pixel rows 336 to 349 and a scroll must move
  // the picture up by 14.
  con.line(0, 14 * 24, 639, 14 * 24);  // first pixel row of row 25
  con.locate(25, 1);
  con.printLine("bottom");
  EXPECT_EQ(con.row(), 25);
  EXPECT_EQ(screenText(con.screen(), 1, 1), "top");
  EXPECT_EQ(screenText(con.screen(), 24, 25), "bottom\n");
  // "bottom" covers only x 0 to 47, so x 600 shows the line and the background without any text in
  // the way.
  EXPECT_EQ(con.screen().pixel(600, 14 * 23), 15);  // the line moved up one text row
  EXPECT_EQ(con.screen().pixel(600, 14 * 24), 1);   // the new bottom row is background
}

// ---- Colours and clearing ----

TEST_F(ConsoleFixture, ColoursStartLightGreyOnBlackAndClearUsesTheBackground) {
  con.print("a");
  EXPECT_EQ(con.screen().cell(1, 1).fg, 7);
  EXPECT_EQ(con.screen().cell(1, 1).bg, 0);
  con.color(3, 1);
  con.color(14);  // a foreground alone keeps the background
  EXPECT_EQ(con.background(), 1);
  con.locate(9, 9);
  con.cls();
  EXPECT_EQ(con.row(), 1);
  EXPECT_EQ(con.col(), 1);
  // The last cell shows that clearing reaches the whole screen, not just the part written to.
  EXPECT_EQ(con.screen().cell(25, 80).bg, 1);
  // 25 empty rows are joined by 24 line ends, as screenText leaves out blanks at the end of a row.
  EXPECT_EQ(screenText(con.screen()), std::string(24, '\n'));
}

// ---- Graphics ----

TEST_F(ConsoleFixture, LinesAndBoxesIncludeTheirEndPoints) {
  con.selectGraphicsScreen(0);
  con.color(15, 1);
  con.cls();
  // The pixels just outside both ends and just above and below must stay background, so a line one
  // pixel too long or too thick fails.
  con.line(312, 42, 366, 42);
  EXPECT_EQ(con.screen().pixel(311, 42), 1);
  EXPECT_EQ(con.screen().pixel(312, 42), 15);
  EXPECT_EQ(con.screen().pixel(366, 42), 15);
  EXPECT_EQ(con.screen().pixel(367, 42), 1);
  EXPECT_EQ(con.screen().pixel(340, 41), 1);
  EXPECT_EQ(con.screen().pixel(340, 43), 1);
  con.line(479, 195, 479, 75);  // drawn upwards
  EXPECT_EQ(con.screen().pixel(479, 75), 15);
  EXPECT_EQ(con.screen().pixel(479, 195), 15);
  EXPECT_EQ(con.screen().pixel(480, 100), 1);
  con.box(180, 80, 444, 160);
  // All four corners and a point on each side are tested. Only the first point needs to name
  // std::pair; the element type of the list follows from it.
  for (auto [x, y] : {std::pair{180, 80},
                      {444, 80},
                      {180, 160},
                      {444, 160},
                      {300, 80},
                      {300, 160},
                      {180, 120},
                      {444, 120}}) {
    EXPECT_EQ(con.screen().pixel(x, y), 15) << x << "," << y;
  }
  EXPECT_EQ(con.screen().pixel(300, 120), 1);
  EXPECT_EQ(con.screen().pixel(179, 120), 1);
  EXPECT_EQ(con.screen().pixel(445, 120), 1);
}

TEST_F(ConsoleFixture, FillPaintsTheRegionBoundedByTheBorderColour) {
  con.selectGraphicsScreen(0);
  con.color(15, 1);
  con.cls();
  con.box(160, 60, 464, 180);
  con.box(170, 70, 454, 170);
  con.fill(161, 61, 2, 15);  // the band between the boxes
  EXPECT_EQ(con.screen().pixel(161, 61), 2);
  // This is the corner of the band opposite the seed, so the fill must have gone around the inner
  // box to reach it.
  EXPECT_EQ(con.screen().pixel(463, 179), 2);
  EXPECT_EQ(con.screen().pixel(165, 120), 2);
  EXPECT_EQ(con.screen().pixel(160, 60), 15);  // border untouched
  EXPECT_EQ(con.screen().pixel(300, 120), 1);  // inside the inner box untouched
  EXPECT_EQ(con.screen().pixel(100, 20), 1);   // outside untouched
  // A full-screen region fills without overflowing the stack, and refilling the same
  // colour ends.
  con.fill(0, 0, 4, 15);
  // Every pixel of the region already has colour 4 here, so a fill that stops only at the border
  // colour would never run out of pixels to visit.
  con.fill(0, 0, 4, 15);
  EXPECT_EQ(con.screen().pixel(0, 0), 4);
  // The graphics screen is 640 by 350 pixels, so this is its last pixel.
  EXPECT_EQ(con.screen().pixel(639, 349), 4);
  EXPECT_EQ(con.screen().pixel(300, 120), 1);
  EXPECT_EQ(con.screen().pixel(165, 120), 2);
  // A seed on the border paints nothing.
  con.fill(160, 60, 9, 15);
  EXPECT_EQ(con.screen().pixel(160, 60), 15);
}

TEST_F(ConsoleFixture, TextOnTheGraphicsScreenPaintsWholeCells) {
  con.selectGraphicsScreen(0);
  con.color(15, 1);
  con.cls();
  con.color(8);
  // Cells are 8 by 14 pixels: row 9 starts at y = 8 * 14 = 112 and column 56 at x = 55 * 8 = 440.
  con.line(440, 112, 440, 125);  // through the cell of row 9, column 56
  // A drawing over a cell without text does not mark it covered; the mark is for text that was
  // drawn over, as the end of the test shows.
  EXPECT_TRUE(con.screen().cell(9, 56).covered == false);
  con.color(15);
  con.locate(9, 56);
  con.print("a");
  const Cell& cell = con.screen().cell(9, 56);
  EXPECT_TRUE(cell.hasText);
  EXPECT_FALSE(cell.covered);
  int lit = 0;
  for (int y = 112; y <= 125; ++y) {
    for (int x = 440; x <= 447; ++x) {
      const auto p = con.screen().pixel(x, y);
      // Each of the cell's 112 pixels must be foreground or background; a grey pixel left from the
      // line fails.
      EXPECT_TRUE(p == 15 || p == 1) << x << "," << y;
      lit += p == 15 ? 1 : 0;
    }
  }
  // Without this, a cell painted entirely in the background would pass the loop above.
  EXPECT_GT(lit, 0);
  EXPECT_EQ(con.screen().pixel(440, 112), 1);  // the grey line is painted over
  con.line(440, 112, 447, 112);
  EXPECT_TRUE(con.screen().cell(9, 56).covered);
}

// ---- Keys, line entry ----

TEST_F(ConsoleFixture, KeysTypedAheadAreTakenInOrder) {
  dev.type("ab");
  dev.press(Key::extended(keys::kUp));
  EXPECT_EQ(con.waitKey(), Key::character('a'));
  EXPECT_EQ(con.pollKey(), std::optional<Key>(Key::character('b')));
  EXPECT_EQ(con.pollKey(), std::optional<Key>(Key::extended(keys::kUp)));
  // The script is empty by now, so a poll that waited without limit would end in ScriptExhausted
  // instead of returning nothing.
  EXPECT_EQ(con.pollKey(), std::nullopt);
}

TEST_F(ConsoleFixture, PauseWaitsOnTheClockAndKeepsKeysQueued) {
  dev.type("x");
  con.pause(2500);
  // The whole pause must be a single sleep, not one for each of its 2500 steps.
  ASSERT_EQ(dev.sleeps().size(), 1u);
  EXPECT_EQ(dev.sleeps()[0], 2500 * kPauseStepMicros);
  EXPECT_EQ(dev.keysLeft(), 1u);
  EXPECT_EQ(con.waitKey(), Key::character('x'));
}

// `heard` is what the learner hears as they type: each character taken, and in brackets each
// one Backspace erased; keys the line does not take are not heard.
TEST_F(ConsoleFixture, LineEntryEchoesEditsAndTrims) {
  struct Case {
    std::string keys;
    std::string result;
    std::string echo;
    std::string heard;
  };
  // Backspace on an empty line does nothing and is not heard. Spaces around the entry are echoed
  // and heard, but trimmed from the result. Tab, Esc and code 1 are dropped. The literal is split
  // before "c" because c is a hex digit and would otherwise become part of the \x01 escape.
  const Case cases[] = {
      {"abc\r", "abc", "? abc", "abc"},
      {"ab\bx\r", "ax", "? ax", "ab[b]x"},
      {"\b\bq\r", "q", "? q", "q"},
      {"  n  \r", "n", "?   n", "  n  "},
      {"a\tb\x1b\x01"
       "c\r",
       "abc", "? abc", "abc"},
      {"\r", "", "?", ""},
  };
  for (const Case& c : cases) {
    // Clearing also puts the cursor back at row 1, column 1, which the position checks below count
    // on in each case.
    con.cls();
    dev.clearEchoes();
    dev.type(c.keys);
    EXPECT_EQ(con.inputText(""), c.result);
    EXPECT_EQ(con.row(), 2);
    EXPECT_EQ(con.col(), 1);
    EXPECT_EQ(screenText(con.screen(), 1, 1), c.echo);
    std::string heard;
    for (const SpokenKey& key : dev.echoes()) {
      // The braces build a string of three characters, while the parentheses mean one copy of the
      // character.
      heard += key.erased ? std::string{'[', key.character, ']'} : std::string(1, key.character);
    }
    EXPECT_EQ(heard, c.heard) << c.keys;
  }
}

TEST_F(ConsoleFixture, LineEntryIgnoresKeysWithoutACharacter) {
  dev.type("a");
  dev.press(Key::extended(keys::kUp));
  dev.press(Key::extended(keys::kF12));
  dev.type("b\r");
  EXPECT_EQ(con.inputText(""), "ab");
}

TEST_F(ConsoleFixture, LineEntryShowsTheCursorOnlyWhileTyping) {
  con.locate(12, 4);
  dev.type("7\r");
  // With false no question mark is added: the prompt is one space, so typing starts in column 5,
  // and the 7 moves the cursor to column 6.
  con.inputNumber(" ", false);
  const auto& snaps = dev.snapshots();
  // This must stop the test when it fails, as the lines below index the first two pictures.
  ASSERT_GE(snaps.size(), 2u);
  EXPECT_TRUE(snaps[0].cursor.visible);
  EXPECT_EQ(snaps[0].cursor.row, 12);
  EXPECT_EQ(snaps[0].cursor.col, 5);
  EXPECT_EQ(snaps[1].cursor.col, 6);
  // The pause shows the screen once more, now after the entry has ended, so the last picture must
  // have no cursor.
  con.pause(1);
  EXPECT_FALSE(dev.last().cursor.visible);
}

TEST_F(ConsoleFixture, LineEntryStopsAt255Characters) {
  // The Backspaces must erase characters that were taken, not use themselves up on the 45 ignored
  // ones.
  dev.type(std::string(300, '7') + "\b\b1\r");
  // 255 sevens taken, 45 ignored, two erased, one added: 254 characters.
  const std::string entry = con.inputText("");
  EXPECT_EQ(entry, std::string(253, '7') + "1");
}

TEST_F(ConsoleFixture, RefusedEntriesSayRedoFromStartAndAskAgain) {
  con.locate(5, 1);
  // Neither "abc" nor "1,2" is a number, so each brings the message and the prompt again; the bare
  // Enter at the end is accepted as 0.
  dev.type("abc\r1,2\r\r");
  EXPECT_EQ(con.inputNumber("Count"), 0);
  EXPECT_EQ(screenText(con.screen(), 5, 9),
            "Count? abc\nRedo from start\nCount? 1,2\nRedo from start\nCount?");
  con.cls();
  // A text entry is refused for its comma, although any other characters would do.
  dev.type("a,b\ryes\r");
  EXPECT_EQ(con.inputText("Again"), "yes");
  EXPECT_EQ(screenText(con.screen(), 1, 3), "Again? a,b\nRedo from start\nAgain? yes");
}

// A refused entry is heard as it is seen: the message, then the question said before it again.
TEST_F(ConsoleFixture, RefusedEntriesAreSaidWithTheQuestionAgain) {
  con.say(SpokenQuestion{"Count", Awaits::Number});
  dev.type("abc\r4\r");
  EXPECT_EQ(con.inputNumber("Count"), 4);
  // By the second entry the question has been answered and another message has followed it, so
  // repeating "Count" there would mislead the learner.
  con.say(SpokenMessage{"Done"});
  dev.type("1,2\rn\r");
  EXPECT_EQ(con.inputText("Again"), "n");
  EXPECT_EQ(said(dev), (std::vector<std::string>{
                           "question, number: Count",
                           "message: Redo from start",
                           "question, number: Count",
                           "message: Done",
                           // No question was said for this entry, so none is said again.
                           "message: Redo from start",
                       }));
}

TEST_F(ConsoleFixture, NumberEntryValues) {
  // Spaces around the number are allowed, and an empty line counts as 0.
  dev.type(" 13.50 \r-2.5\r\r");
  EXPECT_EQ(con.inputNumber(""), 13.5f);
  EXPECT_EQ(con.inputNumber(""), -2.5f);
  EXPECT_EQ(con.inputNumber(""), 0.0f);
}

TEST_F(ConsoleFixture, LineEntryEchoWrapsAndBackspaceComesBack) {
  // From column 75, "abcdef" fills row 25 up to column 80 and "gh" wraps, which scrolls the start
  // of the entry up to row 24. The four Backspaces erase h and g on the new row, then f and e at
  // columns 80 and 79 of the row above.
  con.locate(25, 75);
  dev.type("abcdefgh\b\b\b\b\r");
  EXPECT_EQ(con.inputText("", false), "abcd");
  // The echo wrapped past column 80 and scrolled; Backspace erased back over the wrap.
  EXPECT_EQ(screenText(con.screen(), 24, 25), std::string(74, ' ') + "abcd\n");
}

// The drills count tone lengths in ticks of the PC clock; the device gets them to the nearest
// microsecond, each tone rounded on its own.
TEST(ClockTicks, BecomeMicrosecondsToTheNearest) {
  struct Case {
    int ticks;
    std::int64_t micros;
  };
  // Rounding must come after multiplying: ten times the rounded 54945 would be 549450, one less
  // than the 549451 expected for 10 ticks.
  const Case cases[] = {{0, 0},       {1, 54945},    {2, 109890},
                        {10, 549451}, {31, 1703297}, {100, 5494505}};
  for (const Case& c : cases) EXPECT_EQ(clockTicksToMicros(c.ticks), c.micros) << c.ticks;
  // A frequency of 0 keeps its place in the tune with its own length, and an empty table gives an
  // empty tune.
  const ClockTone table[] = {{2500, 1}, {0, 2}, {46, 10}};
  EXPECT_EQ(tuneFromClockTicks(table), (Tune{{2500, 54945}, {0, 109890}, {46, 549451}}));
  EXPECT_TRUE(tuneFromClockTicks({}).empty());
}

// The program's rounding stands in for the maths library's: the same whole number for every
// value, halves away from zero, also where adding a half would carry a value just below one
// half up, and beyond the digits after the point that a float holds.
TEST(NearestWhole, RoundsAsTheMathsLibraryDoes) {
  // In float arithmetic 0.49999997 + 0.5 comes out as 1, though the right answer is 0. At 8388609,
  // which is 2^23 + 1, adding a half lands between two floats and is rounded to 8388610, one too
  // many.
  const float floats[] = {0.0f,         -0.0f,      0.5f,       -0.5f,
                          1.5f,         2.5f,       -2.5f,      0.49999997f,
                          -0.49999997f, 5.9999995f, 6.0000005f, 8388609.0f,
                          16777215.0f,  -1.0e9f,    1.4999999f, 3.5f};
  for (const float f : floats) EXPECT_EQ(nearestWhole(f), std::lround(f)) << f;
  // The same traps for double: 0.49999999999999994 lies just below a half, and 4503599627370497 is
  // 2^52 + 1, where neighbouring values are 1 apart. 1e15 + 0.5 still holds its half and must go
  // up to 1e15 + 1.
  const double doubles[] = {0.49999999999999994,
                            -0.49999999999999994,
                            4503599627370497.0,
                            -4503599627370496.5,
                            2.5,
                            -3.5,
                            54945.054945054944,
                            1e15 + 0.5,
                            -32767.5,
                            32766.5};
  for (const double d : doubles) EXPECT_EQ(nearestWhole(d), std::llround(d)) << d;
}

TEST_F(ConsoleFixture, TonesGoToTheDeviceInOrder) {
  con.play({{2500, 54945}, {46, 549451}});
  ASSERT_EQ(dev.tones().size(), 2u);
  EXPECT_EQ(dev.tones()[0].hz, 2500);
  EXPECT_EQ(dev.tones()[1].micros, 549451);
}

TEST_F(ConsoleFixture, RandomFractionsStayBelowOne) {
  con.seedRandomFromTime();
  for (int i = 0; i < 10000; ++i) {
    const float r = con.random();
    ASSERT_GE(r, 0.0f);
    // The bound is strict because a fraction such as 0.99999999 becomes exactly 1 when narrowed to
    // float. ASSERT ends the test at the first bad value instead of reporting thousands.
    ASSERT_LT(r, 1.0f);
  }
}

TEST_F(ConsoleFixture, GraphicsScreenFailsWhereTheDeviceHasNone) {
  dev.setCanShowGraphics(false);
  try {
    // The argument comes back as the failure's location, so the caller can tell which call failed.
    con.selectGraphicsScreen(30);
    FAIL() << "no failure";
  } catch (const ConsoleFailure& f) {
    EXPECT_EQ(f.code, 5);
    EXPECT_EQ(f.location, 30);
  }
}

// ---- The sequential file ----

TEST_F(ConsoleFixture, FileRecordsAreTheNumberFormatWithCrLf) {
  con.openOutput("ALGEBRA.CFG", 1);
  con.writeNumber(3, 2);
  con.close();
  // A record is the number as it would be printed, with its sign place and trailing space,
  // followed by CR and LF.
  EXPECT_EQ(files.files["ALGEBRA.CFG"], " 3 \r\n");
  con.openInput("ALGEBRA.CFG", 3);
  EXPECT_FALSE(con.atEnd());
  EXPECT_EQ(con.readNumber(4), 3);
  // With its single record read, the file is at its end, and a further read must fail with code 62
  // rather than return a number.
  EXPECT_TRUE(con.atEnd());
  try {
    con.readNumber(4);
    FAIL() << "no failure";
  } catch (const ConsoleFailure& f) {
    EXPECT_EQ(f.code, 62);
  }
}

TEST_F(ConsoleFixture, FileFailuresCarryTheirCodes) {
  struct Case {
    int readError, createError, appendError;
    bool writing;
    int code;
  };
  // The code depends on the operation as well as the error: ENOENT gives 53 when reading but 76
  // when opening for writing. EACCES on reading and EROFS on writing both give 70, and EISDIR
  // gives 75 either way.
  const Case cases[] = {
      {ENOENT, 0, 0, false, 53}, {EACCES, 0, 0, false, 70}, {EISDIR, 0, 0, false, 75},
      {EIO, 0, 0, false, 57},    {0, EROFS, 0, true, 70},   {0, ENOENT, 0, true, 76},
      {0, 0, ENOSPC, true, 61},  {0, EISDIR, 0, true, 75},  {0, ENOTDIR, 0, true, 76},
  };
  for (const Case& c : cases) {
    // The record exists in every case, so a failure comes from the error number set below and not
    // from a missing name.
    files.files["F"] = " 1 \r\n";
    files.readError = c.readError;
    files.createError = c.createError;
    files.appendError = c.appendError;
    try {
      if (c.writing) {
        con.openOutput("F", 7);
        // ENOSPC is set for the writing alone, so the opening succeeds and the failure must come
        // from here, before close() is called.
        con.writeNumber(1, 8);
      } else {
        con.openInput("F", 7);
      }
      FAIL() << "no failure for code " << c.code;
    } catch (const ConsoleFailure& f) {
      EXPECT_EQ(f.code, c.code);
      // 7 is the location given to the opening and 8 the one given to the write.
      EXPECT_TRUE(f.location == 7 || f.location == 8);
    }
    // A case that failed in the write had already opened its file; closing it here lets the next
    // case open one again.
    con.close();
  }
}

}  // namespace
}  // namespace qa
