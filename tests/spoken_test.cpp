// What a learner who cannot see the screen hears: what each screen says, in the order it says it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "drills/drill.h"
#include "flow/flow.h"
#include "results/results.h"
#include "screens/screens.h"
#include "state/program_state.h"
#include "testing/harness.h"
#include "testing/said.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

using Lines = std::vector<std::string>;

// The fraction that makes floor(fraction x span) + base come out as `value`.
float fractionFor(float value, float span, float base) { return (value - base + 0.5f) / span; }

// A first run on CGA, no settings file yet: every screen of the program once, and a subtraction
// problem whose second try looks exactly like its first.
TEST(Spoken, AWholeRunSaysEveryScreenInOrder) {
  ScriptedRun run({fractionFor(15, 10, 10), fractionFor(12, 7, 10)});
  run.type("2y\r\r21\r1\r12\rn\r\r");
  EXPECT_EQ(runProgram(run.program).exitStatus, 0);
  const std::string problem =
      "problem, try 1: PROBLEM # 1 | Quarvelin Algebra - Subtraction | IF A= 15  and C =  3  then";
  EXPECT_EQ(
      said(run.dev),
      (Lines{
          "menu: Choose the type of adapter you are using | 1.) Monochrome | 2.) CGA | 3.) EGA/VGA",
          "question, choice: Please press the corresponding key for your setup. [1 2 3]",
          "text: Quarvelin Algebra | Drills for the beginner",
          "question, line: Would you like Instructions[Y/N] [Y N]",
          // A long line of text in pieces.
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
          "text: Instructions"
          " | 1 Select the type of problems. There are four from the main menu."
          " | 2 Choose the number of problems you want to do."
          " | 3 Return to the main menu for another selection or to end the tutorial.",
          "question, Enter: PRESS THE ENTER KEY FOR THE MAIN MENU.",
          "menu: Quarvelene Algebra | 1 Addition | 2 Subtraction | 3 Multiplication | 4 Division"
          " | 5 Toggle Sound | 6 End Program",
          "question, choice:  [1 2 3 4 5 6]",
          "question, number: How many problems do you want to do",
          problem,
          "question, number: what does B Equal:",
          "message: Sorry, You were wrong!",
          "problem, try 2" + problem.substr(problem.find(':')),
          "question, number: what does B Equal:",
          "message: You are Correct!",
          "question, line: Do you want to practice again [Y N]",
          "table: RESULTS | PROBLEM TYPE | 1st TRY, 2nd TRY, 3rd TRY, WRONG ANSWERS"
          " | ADDITION: 0, 0, 0, 0 | SUBTRACTION: 0, 1, 0, 0 | MULTIPLICATION: 0, 0, 0, 0"
          " | DIVISON: 0, 0, 0, 0",
          "question, Enter: Press the <Enter/Return> key....",
          "text: Thank-You for using | Quarvelin Algebra",
      }));
}

// Each try says the problem as it then stands (the addition raises A between tries), the
// message after a wrong answer, and after the third wrong answer only the right value.
TEST(Spoken, AMissedProblemIsSaidOnEveryTryThenItsRightValue) {
  ScriptedRun run({fractionFor(7, 10, 1), fractionFor(3, 10, 1)});
  run.startAs(kCga);
  run.type("1\r1\r1\r1\rn\r");
  EXPECT_FALSE(runDrill(run.program, DrillKind::Addition));
  const std::string header = "Problem # 1 | Quarvelin Algebra - Addition | ";
  const std::string question = "question, number: what does B Equal:";
  EXPECT_EQ(said(run.dev), (Lines{
                               "question, number: How many problems do you want to do",
                               "problem, try 1: " + header + "If A= 6.5  and C = 7  then,",
                               question,
                               "message: Sorry, You were wrong!",
                               "problem, try 2: " + header + "If A= 10  and C = 7  then,",
                               question,
                               "message: Sorry, You were wrong!",
                               "problem, try 3: " + header + "If A= 10  and C = 7  then,",
                               question,
                               "right answer: The correct answer is:[17]",
                               "question, line: Do you want to practice again [Y N]",
                           }));
}

// The problem as each drill shows it in each look: its number where it is shown, its heading
// where it has one, and every line that gives A and C, the division sign's included.
TEST(Spoken, EveryDrillSaysItsProblemAsItsLookShowsIt) {
  struct Case {
    DrillKind kind;
    AdapterType adapter;
    std::vector<float> fractions;
    Lines problem;
    const char* question;
  };
  const Case cases[] = {
      {DrillKind::Addition,
       kMonochrome,
       {fractionFor(2, 10, 1), fractionFor(9, 10, 1)},
       {"Problem # 1", "Quarvelin Algebra - Addition", "If A= 9  and C = 2  then,"},
       "what does B Equal:"},
      {DrillKind::Subtraction,
       kMonochrome,
       {fractionFor(10, 10, 10), fractionFor(16, 7, 10)},
       {"Quarvelin Algebra - Subtraction", "IF A= 10  and C = -6  then"},
       "what does B Equal:"},
      {DrillKind::Multiplication,
       kCga,
       {fractionFor(4, 9, 1), fractionFor(3, 9, 1)},
       {"PROBLEM # 1", "If A= 4  and C= 12 ,"},
       "then what is B:"},
      {DrillKind::Multiplication,
       kMonochrome,
       {fractionFor(4, 9, 1), fractionFor(3, 9, 1)},
       {"PROBLEM # 1", "IF A= 4  and C= 12  ,"},
       "then what is B:"},
      {DrillKind::Division,
       kEgaVga,
       {fractionFor(12, 20, 1), fractionFor(7, 21, 1)},
       {"PROBLEM # 1", "Quarvilin Algebra - Division", "IF A =  84  and C= 7", "A \xF6 B = C"},
       "then what is B:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(SpokenProblem{1, c.problem}));
    ScriptedRun run(c.fractions);
    run.startAs(c.adapter);
    run.type("1\r0\r0\r0\rn\r");
    runDrill(run.program, c.kind);
    const std::vector<Spoken>& spoken = run.dev.said();
    ASSERT_GE(spoken.size(), 3u);
    EXPECT_EQ(spoken[1], Spoken(SpokenProblem{1, c.problem}));
    EXPECT_EQ(spoken[2], Spoken(SpokenQuestion{c.question, Awaits::Number}));
  }
}

// The sound screen offers its two choices as a menu, then asks for the number; the plain look,
// which shows no "Choose One:", asks with its question mark alone.
TEST(Spoken, SoundToggleOffersItsChoicesThenWaitsForANumber) {
  const struct {
    AdapterType adapter;
    const char* question;
  } cases[] = {{kCga, "question, number: Choose One: [1 2]"},
               {kMonochrome, "question, number:  [1 2]"}};
  for (const auto& c : cases) {
    ScriptedRun run;
    run.startAs(c.adapter);
    run.type("x\r2\r");
    showSoundToggle(run.program);
    EXPECT_EQ(said(run.dev), (Lines{"menu: Sound Toggle | 1 Sound ON | 2 Sound OFF", c.question,
                                    "message: Redo from start", c.question}));
  }
}

// The same table in either look, counts tied to their column and row; what the screen leaves
// blank is heard as 0.
TEST(Spoken, ResultsAreOneTableInTheTextAndTheGraphicLook) {
  std::vector<Spoken> heard;
  for (AdapterType adapter : {kMonochrome, kCga, kEgaVga}) {
    ScriptedRun run;
    run.startAs(adapter);
    for (int i = 0; i < 12; ++i) run.program.tally.add(DrillKind::Addition, 1);
    for (int i = 0; i < 3; ++i) run.program.tally.add(DrillKind::Addition, 2);
    run.program.tally.add(DrillKind::Division, ResultTally::kMissed);
    run.type("x\r");
    showResults(run.program);
    ASSERT_EQ(run.dev.said().size(), 2u);
    heard.push_back(run.dev.said()[0]);
  }
  EXPECT_EQ(describe(heard[0]),
            "table: RESULTS | PROBLEM TYPE | 1st TRY, 2nd TRY, 3rd TRY, WRONG ANSWERS"
            " | ADDITION: 12, 3, 0, 0 | SUBTRACTION: 0, 0, 0, 0 | MULTIPLICATION: 0, 0, 0, 0"
            " | DIVISON: 0, 0, 0, 1");
  EXPECT_EQ(heard[1], heard[0]);
  EXPECT_EQ(heard[2], heard[0]);
}

// The graphic title reads its spaced-out name as the name, under the line that presents it.
TEST(Spoken, GraphicTitleSaysWhatItPresents) {
  ScriptedRun run;
  run.startAs(kEgaVga);
  showTitle(run.program);
  EXPECT_EQ(said(run.dev),
            (Lines{"text: Tarnel-Soft Presents | Quarvelin Algebra | Drills for the beginner"}));
}

}  // namespace
}  // namespace qa
