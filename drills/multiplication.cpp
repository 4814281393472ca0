// Multiplication: A x B = C with A and B 1..9. No heading; B is asked on row 12.
#include "drills/variant.h"

namespace qa {

namespace {

constexpr ClockTone kRightTune[] = {{2450, 10}};

Problem draw(Console& con) {
  Problem p;
  p.a = drawWhole(con, 9, 1);
  p.hidden = drawWhole(con, 9, 1);
  p.c = p.a * p.hidden;
  return p;
}

}  // namespace

constexpr DrillVariant kMultiplicationDrill = {
    .kind = DrillKind::Multiplication,
    .count = {.color = 11,
              .emptyLineFirst = true,
              .colourText = "How many problems do you want to do",
              .plainText = "How many problems do you want to do"},
    .draw = draw,
    .header = {.label = "PROBLEM #", .place = {3, 24}, .inPlainLook = true},
    .heading = {},
    // The two looks spell the line differently; the plain one has a space before its comma.
    .lines = {.place = {10, 32},
              .color = 10,
              .colourLine = {"If A=", " and C=", ","},
              .plainLine = {"IF A=", " and C=", " ,"},
              .promptPlace = {12, 32},
              .prompt = "then what is B:"},
    .rightValue = hiddenAnswer,
    .right = {SoundRule::WhenOn, atCursor("You are Correct!", kRightTune),
              atCursor("You are Correct!")},
    .missedText = "The Correct Answer is",
    .wrong = {SoundRule::WhenOn, atCursor("Sorry, You were Wrong!", kBuzz),
              atCursor("Sorry, You were Wrong!")},
    .colourCallBeforeAgain = false,
};

}  // namespace qa
