// Addition: B = A + C. The only drill that raises A between tries, so answers can be halves,
// and the only one whose feedback clears the screen.
#include "drills/variant.h"

namespace qa {

namespace {

constexpr ClockTone kRightTune[] = {{2500, 1}, {1250, 10}, {3250, 10}, {2450, 10}};

Problem draw(Console& con) {
  Problem p;
  p.c = drawWhole(con, 10, 1);
  p.a = drawWhole(con, 10, 1);
  return p;
}

// Runs before every try: a drawn A below C / 2 is raised twice, on the first and second try.
void raiseSmallA(Problem& p) {
  if (p.c > p.a) p.a = p.a + p.c / 2;
}

float sum(const Problem& p) { return p.a + p.c; }

}  // namespace

constexpr DrillVariant kAdditionDrill = {
    .kind = DrillKind::Addition,
    .count = {.color = 11,
              .emptyLineFirst = true,
              .colourText = "How many problems do you want to do",
              .plainText = "How many problems do you want to try"},
    .draw = draw,
    .header = {.label = "Problem #", .place = {5, 34}, .inPlainLook = true},
    .heading = {.text = "Quarvelin Algebra - Addition",
                .color = 10,
                .colourPlace = {2, 1},
                .plainPlace = {1, 1},
                .underline = {3, 1}},
    .beforeTry = raiseSmallA,
    .lines = {.place = {10, 32},
              .colourLine = {"If A=", " and C =", " then,"},
              .plainLine = {"If A=", " and C =", " then,"},
              .promptPlace = {11, 32},
              .prompt = " what does B Equal:"},
    .rightValue = sum,
    .right = {SoundRule::WhenOn, onClearedScreen({10, 15}, "You are Correct!", kRightTune),
              onClearedScreen({10, 20}, "You are Correct!")},
    .missedText = "The correct answer is: ",
    .wrong = {SoundRule::UnlessOff, atCursor("Sorry, You were wrong!", kBuzz),
              onClearedScreen({10, 15}, "Sorry, you were wrong!")},
    .colourCallBeforeAgain = true,
};

}  // namespace qa
