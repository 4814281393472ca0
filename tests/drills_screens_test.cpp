// What the learner sees on every try of every drill, in both looks, as golden pictures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/screen_text.h"
#include "drills/drill.h"
#include "flow/settings.h"
#include "state/program_state.h"
#include "testing/fixed_random.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

// The fraction that makes floor(fraction x span) + base come out as `value`.
float fractionFor(float value, float span, float base) { return (value - base + 0.5f) / span; }

// Screen text without the empty rows at the bottom; the golden pictures also end with their last
// written row.
std::string picture(const ScreenBuffer& screen) {
  std::string text = screenText(screen);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The line break after the opening parenthesis is not a screen row: the title stands on row 2 and
// the problem on row 10. The draws are C = 7 and A = 3, and the first try already shows A raised
// by half of C, 3 + 3.5 = 6.5.
constexpr const char* kAdditionColourTry1 = R"(

Quarvelin Algebra - Addition
════════════════════════════

                                 Problem # 1




                               If A= 6.5  and C = 7  then,
                                what does B Equal:1
Sorry, You were wrong!)";
// A was still below C after the first try, so it went up by 3.5 once more, to 10.
constexpr const char* kAdditionColourTry2 = R"(

Quarvelin Algebra - Addition
════════════════════════════

                                 Problem # 1




                               If A= 10  and C = 7  then,
                                what does B Equal:1
Sorry, You were wrong!)";
// A = 10 is no longer below C and stays. The answer, 10 + 7 = 17, takes the row where the other
// tries say sorry.
constexpr const char* kAdditionColourTry3 = R"(

Quarvelin Algebra - Addition
════════════════════════════

                                 Problem # 1




                               If A= 10  and C = 7  then,
                                what does B Equal:1
The correct answer is:  17)";
// The plain look has the title on row 1 and a blank row above the underline; from row 3 on it
// matches the colour look.
constexpr const char* kAdditionPlainTry1 = R"(
Quarvelin Algebra - Addition

════════════════════════════

                                 Problem # 1




                               If A= 6.5  and C = 7  then,
                                what does B Equal:1
Sorry, You were wrong!)";
constexpr const char* kAdditionPlainTry2 = R"(
Quarvelin Algebra - Addition

════════════════════════════

                                 Problem # 1




                               If A= 10  and C = 7  then,
                                what does B Equal:1
Sorry, You were wrong!)";
// As in the colour look, A stays at 10 and the missed text gives 17.
constexpr const char* kAdditionPlainTry3 = R"(
Quarvelin Algebra - Addition

════════════════════════════

                                 Problem # 1




                               If A= 10  and C = 7  then,
                                what does B Equal:1
The correct answer is:  17)";
// A right answer clears the screen, so the message and the question stand alone. Both looks share
// this picture.
constexpr const char* kAdditionAgain = R"(









                   You are Correct!

Do you want to practice again? n)";
// A = 12 and the drawn answer 16 give C = 12 - 16 = -4. The problem doesn't change between tries,
// so this picture serves the first two. Row 5 shows the underline where the problem header was
// written.
constexpr const char* kSubtractionColourTry1 = R"(



              Quarvelin Algebra - Subtraction
              ═══════════════════════════════




                               IF A= 12  and C = -4  then
                               what does B Equal:5
Sorry, You were wrong!)";
// 12 - (-4) = 16, on the row of the wrong-answer message.
constexpr const char* kSubtractionColourTry3 = R"(



              Quarvelin Algebra - Subtraction
              ═══════════════════════════════




                               IF A= 12  and C = -4  then
                               what does B Equal:5
The Correct Answer is:  16)";
// The same text as in the colour look, kept apart so that either look can change without the
// other.
constexpr const char* kSubtractionPlainTry1 = R"(



              Quarvelin Algebra - Subtraction
              ═══════════════════════════════




                               IF A= 12  and C = -4  then
                               what does B Equal:5
Sorry, You were wrong!)";
constexpr const char* kSubtractionPlainTry3 = R"(



              Quarvelin Algebra - Subtraction
              ═══════════════════════════════




                               IF A= 12  and C = -4  then
                               what does B Equal:5
The Correct Answer is:  16)";
// Unlike the addition, a right answer leaves the problem standing, with the message below it and
// the question two rows further down. This is problem 2, though the underline hides its number.
constexpr const char* kSubtractionAgain = R"(



              Quarvelin Algebra - Subtraction
              ═══════════════════════════════




                               IF A= 12  and C = -4  then
                               what does B Equal:16
You are Correct!

Do you want to practice again? n)";
// A = 3 and the drawn answer 4 give C = 12. The problem stays the same, so the picture serves
// tries one and two.
constexpr const char* kMultiplicationColourTry1 = R"(


                       PROBLEM # 1






                               If A= 3  and C= 12 ,

                               then what is B:5
Sorry, You were Wrong!)";
// The answer is 12 / 3 = 4, written on row 13 in place of the wrong-answer message.
constexpr const char* kMultiplicationColourTry3 = R"(


                       PROBLEM # 1






                               If A= 3  and C= 12 ,

                               then what is B:5
The Correct Answer is 4)";
// The plain look differs in the problem line: a capital IF and two blanks before the comma instead
// of one.
constexpr const char* kMultiplicationPlainTry1 = R"(


                       PROBLEM # 1






                               IF A= 3  and C= 12  ,

                               then what is B:5
Sorry, You were Wrong!)";
constexpr const char* kMultiplicationPlainTry3 = R"(


                       PROBLEM # 1






                               IF A= 3  and C= 12  ,

                               then what is B:5
The Correct Answer is 4)";
// The header has moved on to number 2, while the repeated draws bring the same numbers back.
constexpr const char* kMultiplicationAgain = R"(


                       PROBLEM # 2






                               If A= 3  and C= 12 ,

                               then what is B:4
You are Correct!

Do you want to practice again? n)";
// The answer 12 and C = 7 give A = 84. Both looks share the division pictures. The message stands
// on row 11, with a blank row after the prompt.
constexpr const char* kDivisionTry1 = R"(
    Quarvilin Algebra - Division
    ════════════════════════════


                                 PROBLEM # 1

              IF A =  84  and C= 7
              A ÷ B = C
              then what is B:5

Sorry, You were wrong! Try Again!)";
// The missed text goes on row 10, directly below the prompt and one row higher than the message of
// the first two tries.
constexpr const char* kDivisionTry3 = R"(
    Quarvilin Algebra - Division
    ════════════════════════════


                                 PROBLEM # 1

              IF A =  84  and C= 7
              A ÷ B = C
              then what is B:5
The Correct Answer is  12)";
// The right answer is also reported on row 10, and the question follows after one blank row.
constexpr const char* kDivisionAgain = R"(
    Quarvilin Algebra - Division
    ════════════════════════════


                                 PROBLEM # 2

              IF A =  84  and C= 7
              A ÷ B = C
              then what is B:12
You are Correct!

Do you want to practice again? n)";
// The plain look needs its own picture here, because the problem line is still on the screen and
// is worded differently.
constexpr const char* kMultiplicationPlainAgain = R"(


                       PROBLEM # 2






                               IF A= 3  and C= 12  ,

                               then what is B:4
You are Correct!

Do you want to practice again? n)";

// One drill on one adapter, with the keys to type and the five screens' worth of play reduced to
// four pictures: three tries and the closing question.
struct ScreenCase {
  const char* name;
  DrillKind kind;
  AdapterType adapter;
  std::vector<float> fractions;  // the generator's draws, in the order it makes them
  const char* wrong;             // typed on the three tries of problem 1
  const char* right;             // typed on the first try of problem 2
  // The screens at the pauses after the three wrong answers. A drill whose problem stays the same
  // names one picture for the first two.
  const char* tries[3];
  const char* again;  // the practice-again question after problem 2
};

// Problem 1 is missed after three wrong answers, problem 2 (the same draws) is answered right
// at once. The sound setting stays 0, as before the sound screen was ever opened.
const ScreenCase kScreenCases[] = {
    {"addition colour",
     DrillKind::Addition,
     kCga,
     {fractionFor(7, 10, 1), fractionFor(3, 10, 1)},
     "1",
     "13.5",
     {kAdditionColourTry1, kAdditionColourTry2, kAdditionColourTry3},
     kAdditionAgain},
    {"addition plain",
     DrillKind::Addition,
     kMonochrome,
     {fractionFor(7, 10, 1), fractionFor(3, 10, 1)},
     "1",
     "13.5",
     {kAdditionPlainTry1, kAdditionPlainTry2, kAdditionPlainTry3},
     kAdditionAgain},
    {"subtraction colour",
     DrillKind::Subtraction,
     kCga,
     {fractionFor(12, 10, 10), fractionFor(16, 7, 10)},
     "5",
     "16",
     {kSubtractionColourTry1, kSubtractionColourTry1, kSubtractionColourTry3},
     kSubtractionAgain},
    {"subtraction plain",
     DrillKind::Subtraction,
     kMonochrome,
     {fractionFor(12, 10, 10), fractionFor(16, 7, 10)},
     "5",
     "16",
     {kSubtractionPlainTry1, kSubtractionPlainTry1, kSubtractionPlainTry3},
     kSubtractionAgain},
    {"multiplication colour",
     DrillKind::Multiplication,
     kCga,
     {fractionFor(3, 9, 1), fractionFor(4, 9, 1)},
     "5",
     "4",
     {kMultiplicationColourTry1, kMultiplicationColourTry1, kMultiplicationColourTry3},
     kMultiplicationAgain},
    {"multiplication plain",
     DrillKind::Multiplication,
     kMonochrome,
     {fractionFor(3, 9, 1), fractionFor(4, 9, 1)},
     "5",
     "4",
     {kMultiplicationPlainTry1, kMultiplicationPlainTry1, kMultiplicationPlainTry3},
     kMultiplicationPlainAgain},
    {"division colour",
     DrillKind::Division,
     kCga,
     {fractionFor(12, 20, 1), fractionFor(7, 21, 1)},
     "5",
     "12",
     {kDivisionTry1, kDivisionTry1, kDivisionTry3},
     kDivisionAgain},
    {"division plain",
     DrillKind::Division,
     kMonochrome,
     {fractionFor(12, 20, 1), fractionFor(7, 21, 1)},
     "5",
     "12",
     {kDivisionTry1, kDivisionTry1, kDivisionTry3},
     kDivisionAgain},
};

// Plays two problems per case and compares the screen at each wrong answer and at the end.
TEST(DrillScreens, EveryTryInBothLooks) {
  for (const ScreenCase& c : kScreenCases) {
    SCOPED_TRACE(c.name);
    DrillRig rig(c.adapter, c.fractions);
    const std::string wrong = std::string(c.wrong) + "\r";
    // For the plain division the keys are 2, then 5 three times, 12 for the second problem, and n.
    rig.dev.type("2\r" + wrong + wrong + wrong + c.right + "\rn\r");
    EXPECT_FALSE(runDrill(rig.program, c.kind));
    const std::vector<ScreenBuffer> pauses = pauseScreens(rig.dev);
    // Three wrong answers and one right one make four pauses. The loop below relies on the first
    // three.
    ASSERT_EQ(pauses.size(), 4u);
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(picture(pauses[t]), golden(c.tries[t])) << "try " << t + 1;
    }
    // The last screen still holds the feedback for problem 2 where the drill leaves it standing,
    // together with the typed n.
    EXPECT_EQ(picture(rig.dev.last().screen()), golden(c.again));
  }
}

// The graphics screen shows the drills as the same text cells as CGA, in the same colours.
TEST(DrillScreens, EgaVgaShowsWhatCgaShows) {
  for (const ScreenCase& c : kScreenCases) {
    // The CGA cases already cover all four drills, and both adapters are driven here with the same
    // draws and keys.
    if (c.adapter != kCga) continue;
    SCOPED_TRACE(c.name);
    DrillRig cga(kCga, c.fractions);
    DrillRig ega(kEgaVga, c.fractions);
    // Goes through pointers, so the two rigs themselves are played and can be read after the loop.
    for (DrillRig* rig : {&cga, &ega}) {
      const std::string wrong = std::string(c.wrong) + "\r";
      rig->dev.type("2\r" + wrong + wrong + wrong + c.right + "\rn\r");
      runDrill(rig->program, c.kind);
    }
    const std::vector<ScreenBuffer> a = pauseScreens(cga.dev);
    const std::vector<ScreenBuffer> b = pauseScreens(ega.dev);
    // Unequal numbers of pauses must end the test, because the loop uses the index of one list for
    // both.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(screenText(a[i]), screenText(b[i]));
      // Equal text could still hide different colours, so those are compared over all rows as
      // well.
      EXPECT_EQ(colorText(a[i], 1, kRows), colorText(b[i], 1, kRows));
    }
  }
}

// The subtraction's underline covers its problem header, number and all, as long as the number
// has three digits: from problem 1000 on, its last digit stands beyond the underline, in the
// colour look, which shows the header.
TEST(DrillScreens, SubtractionNumberShowsBeyondTheUnderlineFromProblem1000) {
  // The underline covers columns 15 to 45. A three-digit number ends at column 45, while the last
  // digit of 1000 falls on column 46, just past it.
  const std::string underline = "              ═══════════════════════════════";
  struct Case {
    AdapterType adapter;
    int problem;  // the one whose screen is looked at
    std::string row5;
  };
  // 999 is the last number that fits and 1000 the first that doesn't. The plain look shows no
  // header, so its row 5 is the bare underline even at 1000.
  const Case cases[] = {
      {kCga, 999, underline},
      {kCga, 1000, underline + "0"},
      {kMonochrome, 1000, underline},
  };
  for (const Case& c : cases) {
    DrillRig rig(c.adapter, {fractionFor(12, 10, 10), fractionFor(16, 7, 10)});
    // What a thousand problems showed, played and said is not kept; the screen is read where the
    // keys end.
    rig.dev.setKeepHistory(false);
    // The count is 1000 in each case, also where the look is taken at problem 999.
    rig.dev.type("1000\r");
    // Types one answer fewer than the number of the problem wanted: 998 answers leave problem 999
    // waiting. Each answer is 16, since the same two draws come back every time.
    for (int answered = 1; answered < c.problem; ++answered) rig.dev.type("16\r");
    // Running out of keys is the expected end; the drill stops with the wanted problem still on
    // the screen.
    EXPECT_THROW(runDrill(rig.program, DrillKind::Subtraction), ScriptExhausted);
    EXPECT_EQ(screenText(rig.screen(), 5, 5), c.row5) << c.problem << " " << c.adapter.number();
    // Confirms that a posed problem is on the screen, so row 5 was read at the right moment.
    EXPECT_NE(screenText(rig.screen(), 10, 10).find("IF A= 12  and C = -4  then"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace qa
