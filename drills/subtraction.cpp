// Subtraction: A - B = C with A 10..19 and B 10..16, so C can be zero or negative.
#include "drills/variant.h"

namespace qa {

namespace {

constexpr ClockTone kRightTune[] = {{1250, 10}, {3250, 10}, {2450, 10}};

Problem draw(Console& con) {
  Problem p;
  p.a = drawWhole(con, 10, 10);
  p.hidden = drawWhole(con, 7, 10);
  p.c = p.a - p.hidden;
  return p;
}

}  // namespace

// The double underline lies over the problem header on purpose: the learner sees the number
// only from problem 1000 on, where its digits reach past column 45.
constexpr DrillVariant kSubtractionDrill = {
    .kind = DrillKind::Subtraction,
    .count = {.color = 10,
              .emptyLineFirst = true,
              .colourText = "How many problems do you want to do",
              .plainText = "How many problems do you want to do"},
    .draw = draw,
    .header = {.label = "PROBLEM #", .place = {5, 33}, .inPlainLook = false},
    .heading = {.text = "Quarvelin Algebra - Subtraction",
                .color = 10,
                .colourPlace = {4, 15},
                .plainPlace = {4, 15},
                .underline = {5, 15}},
    .lines = {.place = {10, 32},
              .colourLine = {"IF A=", " and C = ", " then"},
              .plainLine = {"IF A=", " and C = ", " then"},
              .promptPlace = {11, 32},
              .prompt = "what does B Equal:"},
    .rightValue = hiddenAnswer,
    .right = {SoundRule::UnlessOff, atCursor("You are Correct!", kRightTune),
              atCursor("You are Correct!")},
    .missedText = "The Correct Answer is: ",
    .wrong = {SoundRule::WhenOn, atCursor("Sorry, You were wrong!", kBuzz),
              atCursor("Sorry, You were wrong!")},
    .colourCallBeforeAgain = false,
};

}  // namespace qa
