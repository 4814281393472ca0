// The one procedure of every drill: count prompt, up to three tries a problem, feedback, tally,
// practice-again question. The variant tables say what each drill writes where.
#include "drills/drill.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "drills/variant.h"
#include "screens/box_kit.h"

namespace qa {

namespace {

constexpr int kTries = 3;
constexpr int kFeedbackPause = 2500;
constexpr int kLabelColor = 13;
constexpr int kNumberColor = 14;
// The colours the addition and division drills set before the practice-again question.
constexpr int kAgainFg = 3;
constexpr int kAgainBg = 1;
constexpr const char* kAgainPrompt = "Do you want to practice again";

const DrillVariant& variantOf(DrillKind kind) {
  switch (kind) {
    case DrillKind::Subtraction:
      return kSubtractionDrill;
    case DrillKind::Multiplication:
      return kMultiplicationDrill;
    case DrillKind::Division:
      return kDivisionDrill;
    case DrillKind::Addition:
      break;
  }
  return kAdditionDrill;
}

// The colour look of the drills: CGA and EGA/VGA.
bool colourLook(const Program& program) { return program.adapterType.colour(); }

bool sounds(SoundRule rule, float soundSetting) {
  return rule == SoundRule::WhenOn ? soundSetting == 1 : soundSetting != 2;
}

void locateAt(Console& con, Place place) {
  if (place.row != kAtCursor.row) con.locate(place.row, place.col);
}

// A count of -2.5 poses 3 problems, 2.7 poses 2 and 0.9 none.
float askProblemCount(Program& program, const DrillVariant& v) {
  Console& con = program.con;
  const bool colour = colourLook(program);
  con.cls();
  if (colour) con.color(v.count.color);
  if (v.count.emptyLineFirst) con.printLine();
  const char* prompt = colour ? v.count.colourText : v.count.plainText;
  con.say(SpokenQuestion{prompt, Awaits::Number});
  const float entry = con.inputNumber(prompt);
  return std::fabs(std::floor(entry));
}

// Draws the problem for this try and returns its lines as the learner reads them, top to bottom.
std::vector<std::string> writeProblemScreen(Program& program, const DrillVariant& v,
                                            float problemNumber, Problem& problem) {
  Console& con = program.con;
  const bool colour = colourLook(program);
  std::vector<std::string> lines;
  con.cls();
  if (colour || v.header.inPlainLook) {
    const std::string number = Console::formatNumber(problemNumber);
    const boxkit::Piece header[] = {{kLabelColor, v.header.label}, {kNumberColor, number}};
    con.locate(v.header.place.row, v.header.place.col);
    boxkit::printPieces(con, header, colour ? boxkit::kColourLook : boxkit::kPlainLook);
    con.printLine();
    lines.push_back(boxkit::words(header));
  }
  if (v.heading.text) {
    if (colour && v.heading.color != boxkit::kKeep) con.color(v.heading.color);
    locateAt(con, colour ? v.heading.colourPlace : v.heading.plainPlace);
    con.printLine(v.heading.text);
    locateAt(con, v.heading.underline);
    con.printLine(Console::repeat(static_cast<int>(std::strlen(v.heading.text)), boxkit::kRule));
    lines.push_back(boxkit::words(v.heading.text));
  }
  if (v.beforeTry) v.beforeTry(problem);
  const ProblemLine& line = colour ? v.lines.colourLine : v.lines.plainLine;
  locateAt(con, v.lines.place);
  if (colour && v.lines.color != boxkit::kKeep) con.color(v.lines.color);
  const std::string problemLine = line.beforeA + Console::formatNumber(problem.a) + line.beforeC +
                                  Console::formatNumber(problem.c) + line.after;
  con.printLine(problemLine);
  lines.push_back(boxkit::words(problemLine));
  if (v.lines.extraLine) {
    locateAt(con, v.lines.extraPlace);
    con.printLine(v.lines.extraLine);
    lines.push_back(boxkit::words(v.lines.extraLine));
  }
  locateAt(con, v.lines.promptPlace);
  return lines;
}

void giveFeedback(Program& program, const Feedback& feedback) {
  Console& con = program.con;
  const FeedbackForm& form =
      sounds(feedback.rule, program.soundSetting) ? feedback.sounding : feedback.silent;
  if (form.clearScreen) con.cls();
  locateAt(con, form.place);
  if (form.emptyLineFirst) con.printLine();
  con.printLine(form.message);
  con.say(SpokenMessage{form.message});
  if (!form.tones.empty()) con.play(tuneFromClockTicks(form.tones));
}

// Each try poses the problem in full, for the ear too: a second try of a subtraction looks
// exactly like the first, and it is said again all the same.
void poseProblem(Program& program, const DrillVariant& v, float problemNumber) {
  Console& con = program.con;
  Problem problem = v.draw(con);
  for (int tryNumber = 1; tryNumber <= kTries; ++tryNumber) {
    con.say(SpokenProblem{tryNumber, writeProblemScreen(program, v, problemNumber, problem)});
    con.say(SpokenQuestion{boxkit::words(v.lines.prompt), Awaits::Number});
    const float answer = con.inputNumber(v.lines.prompt, false);
    const float right = v.rightValue(problem);
    if (answer == right) {
      giveFeedback(program, v.right);
      program.tally.add(v.kind, tryNumber);
      con.pause(kFeedbackPause);
      return;
    }
    if (tryNumber == kTries) {
      con.print(v.missedText);
      con.printNumberLine(right);
      con.say(SpokenRightAnswer{boxkit::words(v.missedText),
                                boxkit::words(Console::formatNumber(right))});
      program.tally.add(v.kind, ResultTally::kMissed);
      con.pause(kFeedbackPause);
      return;
    }
    giveFeedback(program, v.wrong);
    con.pause(kFeedbackPause);
  }
}

bool askPracticeAgain(Program& program, const DrillVariant& v) {
  Console& con = program.con;
  if (colourLook(program) && v.colourCallBeforeAgain) con.color(kAgainFg, kAgainBg);
  con.printLine();
  // Any answer but Y ends the practice; Y and N are the two the learner means.
  con.say(SpokenQuestion{kAgainPrompt, Awaits::Line, {"Y", "N"}});
  const std::string answer = con.inputText(kAgainPrompt);
  return answer == "Y" || answer == "y";
}

}  // namespace

bool runDrill(Program& program, DrillKind kind) {
  const DrillVariant& v = variantOf(kind);
  const float problemCount = askProblemCount(program, v);
  // Counted in single precision like every number of the program; a count beyond 2^24 never
  // ends, but the learner meets that only after sixteen million problems.
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
  for (float problemNumber = 1; problemNumber <= problemCount; problemNumber += 1) {
    poseProblem(program, v, problemNumber);
  }
  return askPracticeAgain(program, v);
}

}  // namespace qa
