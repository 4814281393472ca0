// What sets the four drills apart: texts, places, colours, tunes and sound rules as data, and
// a hook only where a drill really behaves differently. `runDrill` is the one procedure.
#pragma once

#include <cmath>
#include <span>

#include "console/console.h"
#include "screens/box_kit.h"
#include "state/program_state.h"

namespace qa {

// The quantities of one problem: the screen shows A and C and asks for B. `hidden` is the
// right value of B where the generator draws it.
struct Problem {
  float a = 0;
  float c = 0;
  float hidden = 0;
};

// The one buzz every drill gives for a wrong answer, when its sound rule lets it.
inline constexpr ClockTone kBuzz[] = {{46, 10}};

// Which values of the sound setting give a feedback its sounding form.
enum class SoundRule {
  WhenOn,     // only 1
  UnlessOff,  // every value but 2, so also the 0 of a learner who never opened the sound screen
};

struct Place {
  int row;
  int col;
};
// A message written where the cursor stands after the answer was read.
inline constexpr Place kAtCursor = {0, 0};

struct CountPrompt {
  int color;  // colour look only
  bool emptyLineFirst;
  const char* colourText;
  const char* plainText;
};

struct ProblemHeader {
  const char* label;
  Place place;
  bool inPlainLook;
};

// The title line and its double underline, as wide as the title.
struct Heading {
  const char* text = nullptr;  // nullptr: the drill has no heading
  int color = boxkit::kKeep;   // colour look only
  Place colourPlace = {};
  Place plainPlace = {};
  Place underline = {};
};

// "<beforeA>A<beforeC>C<after>": the numbers bring their own sign space and trailing space.
struct ProblemLine {
  const char* beforeA;
  const char* beforeC;
  const char* after;
};

struct ProblemLines {
  Place place;
  int color = boxkit::kKeep;  // colour look only
  ProblemLine colourLine;
  ProblemLine plainLine;
  const char* extraLine = nullptr;
  Place extraPlace = {};
  Place promptPlace;
  const char* prompt;  // read without "? "
};

struct FeedbackForm {
  bool clearScreen;
  Place place;
  bool emptyLineFirst;
  const char* message;
  std::span<const ClockTone> tones;
};

constexpr FeedbackForm atCursor(const char* message, std::span<const ClockTone> tones = {}) {
  return {false, kAtCursor, false, message, tones};
}
constexpr FeedbackForm afterEmptyLine(const char* message, std::span<const ClockTone> tones = {}) {
  return {false, kAtCursor, true, message, tones};
}
constexpr FeedbackForm onClearedScreen(Place place, const char* message,
                                       std::span<const ClockTone> tones = {}) {
  return {true, place, false, message, tones};
}

struct Feedback {
  SoundRule rule;
  FeedbackForm sounding;
  FeedbackForm silent;
};

struct DrillVariant {
  DrillKind kind;
  CountPrompt count;
  Problem (*draw)(Console& con);
  ProblemHeader header;
  Heading heading;
  void (*beforeTry)(Problem& problem) = nullptr;  // nullptr: A and C stay as drawn
  ProblemLines lines;
  float (*rightValue)(const Problem& problem);
  Feedback right;
  const char* missedText;  // followed directly by the right value
  Feedback wrong;
  bool colourCallBeforeAgain;
};

// floor(random x span) + base, the form of every draw.
inline float drawWhole(Console& con, float span, float base) {
  return std::floor(con.random() * span) + base;
}

inline float hiddenAnswer(const Problem& problem) { return problem.hidden; }

extern const DrillVariant kAdditionDrill;
extern const DrillVariant kSubtractionDrill;
extern const DrillVariant kMultiplicationDrill;
extern const DrillVariant kDivisionDrill;

}  // namespace qa
