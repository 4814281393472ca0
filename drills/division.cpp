// Division: A / B = C with A built as B x C, so every answer is whole. The count prompt stands
// on row 1 and the heading takes the colour of the problem number.
#include "drills/variant.h"

namespace qa {

namespace {

constexpr ClockTone kRightTune[] = {{2500, 1}, {1250, 10}, {3250, 10}, {2450, 10}};

Problem draw(Console& con) {
  Problem p;
  p.hidden = drawWhole(con, 20, 1);
  p.c = drawWhole(con, 21, 1);
  p.a = p.hidden * p.c;
  return p;
}

}  // namespace

constexpr DrillVariant kDivisionDrill = {
    .kind = DrillKind::Division,
    .count = {.color = 11,
              .emptyLineFirst = false,
              .colourText = "How many problems do you want to do",
              .plainText = "How many problems do you want to do"},
    .draw = draw,
    .header = {.label = "PROBLEM #", .place = {5, 34}, .inPlainLook = true},
    .heading = {.text = "Quarvilin Algebra - Division",
                .colourPlace = {1, 5},
                .plainPlace = {1, 5},
                .underline = {2, 5}},
    // The second row spells the relation out with the division sign, 246.
    .lines = {.place = {7, 15},
              .color = 10,
              .colourLine = {"IF A = ", " and C=", ""},
              .plainLine = {"IF A = ", " and C=", ""},
              .extraLine = "A \xF6 B = C",
              .extraPlace = {8, 15},
              .promptPlace = {9, 15},
              .prompt = "then what is B:"},
    .rightValue = hiddenAnswer,
    .right = {SoundRule::WhenOn, atCursor("You are Correct!", kRightTune),
              atCursor("You are Correct!")},
    .missedText = "The Correct Answer is ",
    .wrong = {SoundRule::WhenOn, afterEmptyLine("Sorry, You were wrong! Try Again!", kBuzz),
              afterEmptyLine("Sorry, You were wrong! Try Again!")},
    .colourCallBeforeAgain = true,
};

}  // namespace qa
