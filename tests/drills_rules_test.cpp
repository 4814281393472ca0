// The rules of the drills: right values at the generator's edges, the sound forms, the counts,
// the practice-again answers, the tally and the colour calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/screen_text.h"
#include "drills/drill.h"
#include "state/program_state.h"
#include "testing/fixed_random.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

// The largest fraction the console's generator gives: 1 - 2^-24.
constexpr float kTop = 16777215.0f / 16777216.0f;

// The fraction that makes floor(fraction x span) + base come out as `value`.
float fractionFor(float value, float span, float base) { return (value - base + 0.5f) / span; }

// The generator draws in this order: addition C then A, subtraction A then the answer,
// multiplication A then the answer, division the answer then C.
std::vector<float> draws(DrillKind kind, float first, float second) {
  // The half that fractionFor adds puts each draw in the middle of its step, away from any
  // rounding at the edges. For value 5, span 10 and base 1 the fraction is (5 - 1 + 0.5) / 10 =
  // 0.45, and floor(4.5) + 1 gives 5 back.
  switch (kind) {
    case DrillKind::Addition:
      // Both numbers run from 1 to 10. C comes first, so draws(Addition, 10, 1) means C = 10 and A
      // = 1.
      return {fractionFor(first, 10, 1), fractionFor(second, 10, 1)};
    case DrillKind::Subtraction:
      // A runs from 10 to 19 and the answer from 10 to 16. C is what remains, A minus the answer:
      // 15 and 12 give C = 3, and 10 and 16 give the lowest C, -6.
      return {fractionFor(first, 10, 10), fractionFor(second, 7, 10)};
    case DrillKind::Multiplication:
      // Both factors run from 1 to 9, and C is their product: 4 and 7 show as A = 4 and C = 28,
      // with 7 as the answer.
      return {fractionFor(first, 9, 1), fractionFor(second, 9, 1)};
    case DrillKind::Division:
      // The answer runs from 1 to 20 and C from 1 to 21. A is their product, so the division comes
      // out even: 12 and 7 give A = 84.
      return {fractionFor(first, 20, 1), fractionFor(second, 21, 1)};
  }
  // Reached only by a kind outside the four cases, which gets no draws.
  return {};
}

// Takes one row without its leading blanks, so a test can name the words without counting columns.
std::string rowText(const ScreenBuffer& screen, int row) {
  std::string text = screenText(screen, row, row);
  // For a blank row the search finds nothing, and substr would throw on npos. Starting at the
  // text's own size is allowed and gives an empty string.
  return text.substr(
      text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
}

// Takes the whole screen as text. The empty rows below the last written one are cut off, so an
// expected picture can end with its last words.
std::string picture(const ScreenBuffer& screen) {
  std::string text = screenText(screen);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// A screen that shows only `text` at (row, col).
std::string only(int row, int col, const std::string& text) {
  // Rows and columns count from 1: row 10 and column 20 take 9 line breaks and 19 blanks. Compared
  // with picture(), this also proves that the rest of the screen is empty.
  return std::string(row - 1, '\n') + std::string(col - 1, ' ') + text;
}

// The problem line as the learner first sees it.
std::string firstProblemLine(const ScriptedDevice& dev, int row) {
  // Goes through the snapshots in order and stops at the first one with something in that row.
  // Later ones won't do, because the addition can show another A on the next try and its feedback
  // may write over the row.
  for (const auto& shot : dev.snapshots()) {
    std::string line = rowText(shot.screen(), row);
    if (!line.empty()) return line;
  }
  // The row stayed blank throughout; the comparison with the expected line then fails.
  return {};
}

using ToneList = std::vector<std::pair<int, std::int64_t>>;

// Tones sounded before and after the first pause.
ToneList tones(const ScriptedDevice& dev, bool afterFirstPause) {
  // A tone stamped with time 0 belongs to the first group, a later one to the second. With one
  // wrong answer followed by a right one, the groups are the sound of the wrong answer and the
  // sound of the right one.
  ToneList list;
  for (const auto& t : dev.tones()) {
    // Comparing the two truth values picks either group with one condition.
    if ((t.atMicros > 0) == afterFirstPause) list.push_back({t.hz, t.micros});
  }
  return list;
}

// Sums all sixteen cells of the tally, drills by rows and outcomes by columns. Checked next to a
// single cell, it proves that nothing was counted anywhere else.
float tallyTotal(const ResultTally& tally) {
  float sum = 0;
  for (int row = 1; row <= 4; ++row) {
    for (int col = 1; col <= 4; ++col) sum += tally.at(row, col);
  }
  return sum;
}

// One problem with fixed draws, run by two tests: one answers it right on each of the three tries,
// the other misses it.
struct ValueCase {
  const char* name;
  DrillKind kind;
  std::vector<float> fractions;
  const char* problemLine;  // as the first try shows it
  // Three values, because the addition can change A between tries and the right answer with it. A
  // value may carry a trailing zero, as 13.50 does, since it is typed text that must count as the
  // same number.
  const char* right[3];     // the right value on each try, as the learner types it
  const char* missed;       // after three wrong answers
};

// The addition rows show A going up by half of C before a try as long as it is below C. With A = 1
// and C = 10 it goes to 6, then to 11, so the answers are 16, 21 and 21. With A = 3 and C = 7 it
// goes to 6.5, then to 10, which gives 13.5, 17 and 17. In the other three drills the problem
// stays the same on all tries.
const ValueCase kValueCases[] = {
    {"addition 5 and 5",
     DrillKind::Addition,
     draws(DrillKind::Addition, 5, 5),
     "If A= 5  and C = 5  then,",
     {"10", "10", "10"},
     "The correct answer is:  10"},
    {"addition 1 and 10 raises A twice",
     DrillKind::Addition,
     draws(DrillKind::Addition, 10, 1),
     "If A= 6  and C = 10  then,",
     {"16", "21", "21"},
     "The correct answer is:  21"},
    {"addition 3 and 7 gives a half",
     DrillKind::Addition,
     draws(DrillKind::Addition, 7, 3),
     "If A= 6.5  and C = 7  then,",
     {"13.50", "17", "17"},
     "The correct answer is:  17"},
    {"addition A is half of C",
     DrillKind::Addition,
     draws(DrillKind::Addition, 10, 5),
     "If A= 10  and C = 10  then,",
     {"20", "20", "20"},
     "The correct answer is:  20"},
    {"addition 9 and 2",
     DrillKind::Addition,
     draws(DrillKind::Addition, 2, 9),
     "If A= 9  and C = 2  then,",
     {"11", "11", "11"},
     "The correct answer is:  11"},
    {"addition smallest draws",
     DrillKind::Addition,
     {0, 0},
     "If A= 1  and C = 1  then,",
     {"2", "2", "2"},
     "The correct answer is:  2"},
    {"addition largest draws",
     DrillKind::Addition,
     {kTop, kTop},
     "If A= 10  and C = 10  then,",
     {"20", "20", "20"},
     "The correct answer is:  20"},
    {"subtraction most negative C",
     DrillKind::Subtraction,
     {0, kTop},
     "IF A= 10  and C = -6  then",
     {"16", "16", "16"},
     "The Correct Answer is:  16"},
    {"subtraction largest C",
     DrillKind::Subtraction,
     {kTop, 0},
     "IF A= 19  and C =  9  then",
     {"10", "10", "10"},
     "The Correct Answer is:  10"},
    {"subtraction zero C",
     DrillKind::Subtraction,
     draws(DrillKind::Subtraction, 13, 13),
     "IF A= 13  and C =  0  then",
     {"13", "13", "13"},
     "The Correct Answer is:  13"},
    {"subtraction 15 and 3",
     DrillKind::Subtraction,
     draws(DrillKind::Subtraction, 15, 12),
     "IF A= 15  and C =  3  then",
     {"12", "12", "12"},
     "The Correct Answer is:  12"},
    {"multiplication smallest",
     DrillKind::Multiplication,
     {0, 0},
     "If A= 1  and C= 1 ,",
     {"1", "1", "1"},
     "The Correct Answer is 1"},
    {"multiplication largest",
     DrillKind::Multiplication,
     {kTop, kTop},
     "If A= 9  and C= 81 ,",
     {"9", "9", "9"},
     "The Correct Answer is 9"},
    {"multiplication 4 and 28",
     DrillKind::Multiplication,
     draws(DrillKind::Multiplication, 4, 7),
     "If A= 4  and C= 28 ,",
     {"7", "7", "7"},
     "The Correct Answer is 7"},
    {"division smallest",
     DrillKind::Division,
     {0, 0},
     "IF A =  1  and C= 1",
     {"1", "1", "1"},
     "The Correct Answer is  1"},
    {"division largest",
     DrillKind::Division,
     {kTop, kTop},
     "IF A =  420  and C= 21",
     {"20", "20", "20"},
     "The Correct Answer is  20"},
    {"division 84 and 7",
     DrillKind::Division,
     draws(DrillKind::Division, 12, 7),
     "IF A =  84  and C= 7",
     {"12", "12", "12"},
     "The Correct Answer is  12"},
};

// Where each drill writes its problem line and its missed text.
int problemRow(DrillKind kind) { return kind == DrillKind::Division ? 7 : 10; }
// Addition and subtraction share row 12. These rows must follow the drills' layouts, or the test
// reads a blank or a wrong line.
int missedRow(DrillKind kind) {
  switch (kind) {
    case DrillKind::Multiplication:
      return 13;
    case DrillKind::Division:
      return 10;
    default:
      return 12;
  }
}

// Plays each case three times, with the right answer on the first, second or third try. Sound
// setting 2 keeps these runs silent.
TEST(DrillValues, RightOnEachTryCountsInThatColumn) {
  for (const ValueCase& c : kValueCases) {
    for (int tryNumber = 1; tryNumber <= 3; ++tryNumber) {
      SCOPED_TRACE(std::string(c.name) + ", try " + std::to_string(tryNumber));
      DrillRig rig(kCga, c.fractions, 2);
      std::string script = "1\r";
      // 999 is wrong in every case, as no answer in the table exceeds 21. For the third try the
      // script becomes 1, 999, 999, the right value and n.
      for (int wrong = 1; wrong < tryNumber; ++wrong) script += "999\r";
      rig.dev.type(script + c.right[tryNumber - 1] + "\rn\r");
      runDrill(rig.program, c.kind);
      // No key may be left: had the drill taken an earlier answer as right, a later one would have
      // gone to the practice-again question and the rest would remain.
      EXPECT_EQ(rig.dev.keysLeft(), 0u);
      EXPECT_EQ(rig.program.tally.at(c.kind, tryNumber), 1);
      // The total of 1 shows that the wrong tries before the right one left no mark in the tally.
      EXPECT_EQ(tallyTotal(rig.program.tally), 1);
      EXPECT_EQ(firstProblemLine(rig.dev, problemRow(c.kind)), c.problemLine);
    }
  }
}

// Misses each problem and checks the text that gives the answer away, the missed column and the
// sounds.
TEST(DrillValues, ThreeWrongAnswersShowTheRightValue) {
  for (const ValueCase& c : kValueCases) {
    SCOPED_TRACE(c.name);
    DrillRig rig(kCga, c.fractions, 1);
    rig.dev.type("1\r999\r999\r999\rn\r");
    runDrill(rig.program, c.kind);
    const std::vector<ScreenBuffer> pauses = pauseScreens(rig.dev);
    // One pause follows each answer. The check must stop the test here, because the next line
    // reads the third screen.
    ASSERT_EQ(pauses.size(), 3u);
    // The value shown belongs to the problem as it stood on the third try: 21, not 16, for A = 1
    // and C = 10.
    EXPECT_EQ(rowText(pauses[2], missedRow(c.kind)), c.missed);
    EXPECT_EQ(rig.program.tally.at(c.kind, ResultTally::kMissed), 1);
    EXPECT_EQ(tallyTotal(rig.program.tally), 1);
    // Sound on: the two wrong tries buzz, the missed one is silent.
    EXPECT_EQ(rig.dev.tones().size(), 2u);
  }
}

// An entry that is no number is asked for again and costs no try.
TEST(DrillValues, AnswerThatIsNoNumberIsAskedAgain) {
  DrillRig rig(kMonochrome, draws(DrillKind::Multiplication, 4, 7));
  rig.dev.type("1\rseven\r7\rn\r");
  runDrill(rig.program, DrillKind::Multiplication);
  // The right answer still counts in the first column, although it was the second thing typed.
  EXPECT_EQ(rig.program.tally.at(DrillKind::Multiplication, 1), 1);
  // The first pause comes after the 7, since the refused word brings no feedback and no pause.
  const std::string screen = picture(pauseScreens(rig.dev).front());
  EXPECT_NE(
      screen.find("then what is B:seven\nRedo from start\nthen what is B:7\nYou are Correct!"),
      std::string::npos)
      << screen;
}

// Hertz and microseconds: 1 clock tick is 54,945 us, 10 are 549,451 us.
const ToneList kBuzzTone = {{46, 549451}};
// Each pair is a pitch and a length. Ten ticks are 549,451 and not ten times 54,945, which would
// be 549,450, so the length is rounded once for the whole tone.
const ToneList kLongTune = {{2500, 54945}, {1250, 549451}, {3250, 549451}, {2450, 549451}};
// The long tune without its short opening note.
const ToneList kShortTune = {{1250, 549451}, {3250, 549451}, {2450, 549451}};
const ToneList kOneTone = {{2450, 549451}};
const ToneList kSilence = {};

// What one sound setting plays after a wrong answer and after a right one.
struct SoundCase {
  DrillKind kind;
  float setting;
  ToneList wrong;
  ToneList right;
};

// Setting 7 stands for a number other than 0, 1 and 2, and in each drill it sounds like 0. Setting
// 1 buzzes in all four drills but has a different tune for subtraction and multiplication; setting
// 2 is silent throughout.
const SoundCase kSoundCases[] = {
    {DrillKind::Addition, 0, kBuzzTone, kSilence},
    {DrillKind::Addition, 1, kBuzzTone, kLongTune},
    {DrillKind::Addition, 2, kSilence, kSilence},
    {DrillKind::Addition, 7, kBuzzTone, kSilence},
    {DrillKind::Subtraction, 0, kSilence, kShortTune},
    {DrillKind::Subtraction, 1, kBuzzTone, kShortTune},
    {DrillKind::Subtraction, 2, kSilence, kSilence},
    {DrillKind::Subtraction, 7, kSilence, kShortTune},
    {DrillKind::Multiplication, 0, kSilence, kSilence},
    {DrillKind::Multiplication, 1, kBuzzTone, kOneTone},
    {DrillKind::Multiplication, 2, kSilence, kSilence},
    {DrillKind::Multiplication, 7, kSilence, kSilence},
    {DrillKind::Division, 0, kSilence, kSilence},
    {DrillKind::Division, 1, kBuzzTone, kLongTune},
    {DrillKind::Division, 2, kSilence, kSilence},
    {DrillKind::Division, 7, kSilence, kSilence},
};

// With the draws 0 and 0 the problems are 1 + 1, 10 - 0, 1 x 1 and 1 / 1.
const char* kSmallestRight[] = {"2", "10", "1", "1"};

// Answers wrong once and then right, so one run gives both sounds of a setting, split at the first
// pause.
TEST(DrillSounds, EachSettingGetsItsForm) {
  for (const SoundCase& c : kSoundCases) {
    SCOPED_TRACE("drill " + std::to_string(static_cast<int>(c.kind)) + ", sound " +
                 std::to_string(c.setting));
    DrillRig rig(kCga, {0, 0}, c.setting);
    // The kinds count from 1, the array from 0.
    const std::string right = kSmallestRight[static_cast<int>(c.kind) - 1];
    rig.dev.type("1\r999\r" + right + "\rn\r");
    runDrill(rig.program, c.kind);
    EXPECT_EQ(rig.program.tally.at(c.kind, 2), 1);
    EXPECT_EQ(tones(rig.dev, false), c.wrong);
    EXPECT_EQ(tones(rig.dev, true), c.right);
    // Every answer is followed by the same pause.
    EXPECT_EQ(rig.dev.sleeps(), (std::vector<std::int64_t>(2, 2500 * kPauseStepMicros)));
  }
}

// The addition drill's feedback forms differ in where they write and whether they clear.
TEST(DrillSounds, AdditionFeedbackPlaces) {
  // An empty wrongScreen isn't compared as a picture; it selects the check of rows 11 and 12
  // instead.
  struct Case {
    float setting;
    std::string wrongScreen;  // nothing: the message stands below the prompt
    std::string rightScreen;
  };
  // Setting 2 alone clears the screen for a wrong answer. The right answer clears it in all four
  // rows, but setting 1 writes at column 15 and the others at column 20.
  const Case cases[] = {
      {0, "", only(10, 20, "You are Correct!")},
      {1, "", only(10, 15, "You are Correct!")},
      {2, only(10, 15, "Sorry, you were wrong!"), only(10, 20, "You are Correct!")},
      {7, "", only(10, 20, "You are Correct!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // C = 2 and A = 9: A is not below C, so it stays 9 and 11 is still right on the second try.
    DrillRig rig(kCga, draws(DrillKind::Addition, 2, 9), c.setting);
    rig.dev.type("1\r12\r11\rn\r");
    runDrill(rig.program, DrillKind::Addition);
    const std::vector<ScreenBuffer> pauses = pauseScreens(rig.dev);
    ASSERT_EQ(pauses.size(), 2u);
    if (c.wrongScreen.empty()) {
      // Prompt and message standing together show that the screen was not cleared.
      EXPECT_EQ(rowText(pauses[0], 11), "what does B Equal:12");
      EXPECT_EQ(rowText(pauses[0], 12), "Sorry, You were wrong!");
    } else {
      EXPECT_EQ(picture(pauses[0]), c.wrongScreen);
    }
    EXPECT_EQ(picture(pauses[1]), c.rightScreen);
  }
}

// Plays as many problems as the entry should give and checks that keys, tally and pauses all agree
// on that number.
TEST(DrillCount, EntriesGiveTheNumberOfProblems) {
  struct Case {
    const char* entry;
    float problems;
  };
  // The counts fit rounding down and then dropping the sign: -2.5 goes to -3 and gives 3, -0.5
  // goes to -1 and gives 1, while 0.9 goes to 0. An empty entry counts as 0. The last entry holds
  // a return of its own, so a refused word comes first and then a 1.
  const Case cases[] = {{"-2.5", 3}, {"2.7", 2}, {"0.9", 0}, {"0", 0},
                        {"-0.5", 1}, {"", 0},    {"3.", 3},  {"many\r1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    DrillRig rig(kMonochrome, draws(DrillKind::Addition, 5, 5));
    std::string script = std::string(c.entry) + "\r";
    // One right answer, 5 + 5, for each expected problem. One problem too many would take the n as
    // an answer and run out of keys; one too few would leave keys over.
    for (int i = 0; static_cast<float>(i) < c.problems; ++i) script += "10\r";
    rig.dev.type(script + "n\r");
    runDrill(rig.program, DrillKind::Addition);
    EXPECT_EQ(rig.dev.keysLeft(), 0u);
    EXPECT_EQ(rig.program.tally.at(DrillKind::Addition, 1), c.problems);
    EXPECT_EQ(tallyTotal(rig.program.tally), c.problems);
    EXPECT_EQ(rig.dev.sleeps().size(), static_cast<std::size_t>(c.problems));
  }
}

// With no problem the practice-again question follows the count prompt at once.
TEST(DrillCount, ZeroGoesStraightToTheQuestion) {
  DrillRig rig(kMonochrome, {0.5f});
  rig.dev.type("0\rn\r");
  EXPECT_FALSE(runDrill(rig.program, DrillKind::Addition));
  // The whole screen is compared, so a problem header or any other leftover would show up.
  EXPECT_EQ(picture(rig.dev.last().screen()),
            "\nHow many problems do you want to try? 0\n\nDo you want to practice again? n");
}

// A huge count is taken as it is; the learner goes on answering.
TEST(DrillCount, HugeCountKeepsPosing) {
  // 1E30 is far beyond a 64-bit integer, so the count must not pass through one.
  DrillRig rig(kMonochrome, draws(DrillKind::Addition, 5, 5));
  rig.dev.type("1E30\r10\r10\r10\r");
  // The script has three answers and no end to the run, so the drill stops for want of keys while
  // problem 4 waits.
  EXPECT_THROW(runDrill(rig.program, DrillKind::Addition), ScriptExhausted);
  EXPECT_EQ(rig.program.tally.at(DrillKind::Addition, 1), 3);
  EXPECT_EQ(rowText(rig.dev.last().screen(), 5), "Problem # 4");
}

// Pins wording, row and colour of the count prompt for each drill on both adapters.
TEST(DrillCount, PromptOfEachDrillAndLook) {
  // A table of cases reads in its fields' order; its padding costs nothing worth a harder read.
  // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding)
  struct Case {
    DrillKind kind;
    AdapterType adapter;
    int row;
    const char* prompt;
    int fg;
  };
  // Only the plain addition says "try", and only the division writes on row 1. The plain look
  // shows colour 7 in all four drills.
  const Case cases[] = {
      {DrillKind::Addition, kCga, 2, "How many problems do you want to do? 4", 11},
      {DrillKind::Addition, kMonochrome, 2, "How many problems do you want to try? 4", 7},
      {DrillKind::Subtraction, kCga, 2, "How many problems do you want to do? 4", 10},
      {DrillKind::Subtraction, kMonochrome, 2, "How many problems do you want to do? 4", 7},
      {DrillKind::Multiplication, kCga, 2, "How many problems do you want to do? 4", 11},
      {DrillKind::Multiplication, kMonochrome, 2, "How many problems do you want to do? 4", 7},
      {DrillKind::Division, kCga, 1, "How many problems do you want to do? 4", 11},
      {DrillKind::Division, kMonochrome, 1, "How many problems do you want to do? 4", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " on " +
                 std::to_string(c.adapter.number()));
    DrillRig rig(c.adapter, {0});
    // No return follows the 4, so the keys end inside the entry and the prompt is still on the
    // screen.
    rig.dev.type("4");
    EXPECT_THROW(runDrill(rig.program, c.kind), ScriptExhausted);
    const ScreenBuffer& screen = rig.dev.last().screen();
    // Compared with the full picture, so nothing but the prompt may stand there.
    EXPECT_EQ(picture(screen), std::string(c.row - 1, '\n') + c.prompt);
    EXPECT_EQ(screen.cell(c.row, 1).fg, c.fg);
  }
}

TEST(DrillAgain, OnlyYAndLowerYPractiseAgain) {
  struct Case {
    const char* answer;
    bool again;
  };
  // The answer must be that one letter: "yes" and "Yy" begin with it and still mean no, as does an
  // empty answer.
  const Case cases[] = {{"Y", true},  {"y", true}, {"yes", false}, {"n", false},
                        {"N", false}, {"", false}, {"Yy", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    DrillRig rig(kCga, {0});
    // A count of 0 leads to the question without a problem.
    rig.dev.type(std::string("0\r") + c.answer + "\r");
    EXPECT_EQ(runDrill(rig.program, DrillKind::Division), c.again);
    EXPECT_EQ(rig.dev.keysLeft(), 0u);
  }
}

// The tally is never cleared by a drill: runs add up.
TEST(DrillTally, RunsAddUp) {
  DrillRig rig(kCga, draws(DrillKind::Addition, 5, 5), 2);
  // One script feeds two calls. The y ends the first call with true; the drill doesn't start over
  // by itself, so the caller has to run it again.
  rig.dev.type("3\r10\r10\r10\ry\r3\r10\r10\r10\rn\r");
  EXPECT_TRUE(runDrill(rig.program, DrillKind::Addition));
  EXPECT_FALSE(runDrill(rig.program, DrillKind::Addition));
  // Three from each run, all right on the first try.
  EXPECT_EQ(rig.program.tally.at(DrillKind::Addition, 1), 6);
  EXPECT_EQ(tallyTotal(rig.program.tally), 6);
}

// Colour look: the colour of what each drill writes, and the colours it leaves behind.
TEST(DrillColours, ColourLook) {
  // A screen position, counted from 1, and the foreground colour expected there.
  struct Spot {
    int row, col, fg;
  };
  // A table of cases reads in its fields' order; its padding costs nothing worth a harder read.
  // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding)
  struct Case {
    DrillKind kind;
    std::vector<float> fractions;
    std::vector<Spot> spots;  // on the first try's screen
    // The foreground in force once the drill has returned, which the next output would take on.
    int fgAfter;
  };
  // The spots sit on the first letters of what is written, and on the problem number where it has
  // its own colour: in the addition the header starts at column 34 in colour 13, and its number
  // stands at column 44 in colour 14.
  const Case cases[] = {
      {DrillKind::Addition,
       {0, 0},
       {{5, 34, 13}, {5, 44, 14}, {2, 1, 10}, {3, 28, 10}, {10, 32, 10}, {11, 33, 10}, {12, 1, 10}},
       3},
      {DrillKind::Subtraction,
       {0, 0},
       {{4, 15, 10}, {5, 15, 10}, {5, 45, 10}, {10, 32, 10}, {11, 32, 10}, {12, 1, 10}},
       10},
      {DrillKind::Multiplication,
       {0, 0},
       {{3, 24, 13}, {3, 34, 14}, {10, 32, 10}, {12, 32, 10}, {13, 1, 10}},
       10},
      {DrillKind::Division,
       {0, 0},
       {{5, 34, 13},
        {5, 44, 14},
        {1, 5, 14},
        {2, 32, 14},
        {7, 15, 10},
        {8, 17, 10},
        {9, 15, 10},
        {11, 1, 10}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    DrillRig rig(kCga, c.fractions);
    rig.dev.type("1\r999\r999\r999\rn\r");
    runDrill(rig.program, c.kind);
    // The screen of the first wrong answer, with the problem, the prompt and the message on it.
    const ScreenBuffer first = pauseScreens(rig.dev).front();
    for (const Spot& s : c.spots) {
      // A blank cell would prove nothing about the text's colour, so the spot must hold a
      // character first.
      EXPECT_NE(first.cell(s.row, s.col).code, ' ') << s.row << "," << s.col;
      EXPECT_EQ(first.cell(s.row, s.col).fg, s.fg) << s.row << "," << s.col;
      EXPECT_EQ(first.cell(s.row, s.col).bg, 1) << s.row << "," << s.col;
    }
    EXPECT_EQ(rig.con.foreground(), c.fgAfter);
    EXPECT_EQ(rig.con.background(), 1);
  }
}

// Plain look: no colour call at all, so everything shows in the colours in force.
TEST(DrillColours, PlainLookMakesNoColourCall) {
  for (DrillKind kind : {DrillKind::Addition, DrillKind::Subtraction, DrillKind::Multiplication,
                         DrillKind::Division}) {
    SCOPED_TRACE(static_cast<int>(kind));
    DrillRig rig(kMonochrome, {0, 0});
    // 6 differs from the 7 that the plain prompts otherwise show, so a call that set the usual
    // colour would be noticed too.
    rig.con.color(6, 0);
    // Two problems with three wrong answers each, which takes in the change from one problem to
    // the next and the text for a missed one.
    rig.dev.type("2\r999\r999\r999\r999\r999\r999\rn\r");
    runDrill(rig.program, kind);
    for (const auto& shot : rig.dev.snapshots()) {
      for (const Cell& cell : shot.screen().cells()) {
        if (cell.code != ' ') {
          // Stops at the first wrong cell, or one mistake would be reported for every character on
          // every snapshot.
          ASSERT_EQ(cell.fg, 6);
        }
      }
    }
    // The colours set before the drill must still be in force after it.
    EXPECT_EQ(rig.con.foreground(), 6);
    EXPECT_EQ(rig.con.background(), 0);
  }
}

}  // namespace
}  // namespace qa
