// The results screen: either table, then the labels, the counts and the wait for Enter shared
// by both. The farewell follows in the caller.
#include "results/results.h"

#include <string>
#include <utility>

namespace qa {

namespace {

struct Label {
  int row;
  int col;
  const char* text;
};

constexpr const char* kTries[] = {"1st TRY", "2nd TRY", "3rd TRY"};
// "DIVISON" is the program's own spelling of the last row.
constexpr const char* kKinds[] = {"ADDITION", "SUBTRACTION", "MULTIPLICATION", "DIVISON"};

constexpr Label kLabels[] = {
    {6, 12, "PROBLEM"}, {6, 36, "CORRECT ANSWERS"}, {6, 65, "WRONG"},   {7, 13, "TYPE"},
    {7, 64, "ANSWERS"}, {8, 27, kTries[0]},         {8, 40, kTries[1]}, {8, 53, kTries[2]},
    {10, 9, kKinds[0]}, {12, 9, kKinds[1]},         {14, 9, kKinds[2]}, {16, 9, kKinds[3]},
};

// Each count ends its digits just left of its anchor column: under the last letter of
// "1st TRY", "2nd TRY", "3rd TRY" and "ANSWERS".
constexpr int kFirstAnchor = 21;
constexpr int kAnchorStep = 13;
constexpr int kMissedAnchor = 71;

constexpr int kPromptRow = 18;
constexpr int kPromptCol = 10;
constexpr const char* kPrompt = "Press the <Enter/Return> key....";

}  // namespace

void writeResultLabels(Program& program) {
  Console& con = program.con;
  for (const Label& label : kLabels) {
    con.locate(label.row, label.col);
    con.printLine(label.text);
  }
}

// Zero cells stay blank, so a table with no answers shows no number at all.
void writeResultCounts(Program& program) {
  Console& con = program.con;
  for (int kind = 1; kind <= 4; ++kind) {
    const int row = 8 + 2 * kind;
    int anchor = kFirstAnchor;
    for (int column = 1; column <= ResultTally::kMissed; ++column) {
      anchor = column < ResultTally::kMissed ? anchor + kAnchorStep : kMissedAnchor;
      const float count = program.tally.at(kind, column);
      if (count == 0) continue;
      const int width = static_cast<int>(Console::numberText(count).size());
      con.locate(row, anchor - width);
      con.printNumberLine(count);
    }
  }
}

namespace {

// The table as it reads: the missed column under its two-row heading, a row for each kind of
// problem, and a count in every cell. The screen leaves a zero blank; the ear hears 0.
SpokenTable spokenResults(const ResultTally& tally) {
  SpokenTable table{
      "RESULTS", "PROBLEM TYPE", {kTries[0], kTries[1], kTries[2], "WRONG ANSWERS"}, {}};
  for (int kind = 1; kind <= 4; ++kind) {
    SpokenRow row{kKinds[kind - 1], {}};
    for (int column = 1; column <= ResultTally::kMissed; ++column) {
      row.cells.emplace_back(trimBlanks(Console::numberText(tally.at(kind, column))));
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace

void showResults(Program& program) {
  Console& con = program.con;
  if (program.adapterType.graphics()) {
    drawGraphicResultGrid(program);
  } else {
    drawTextResultGrid(program);
  }
  writeResultLabels(program);
  writeResultCounts(program);
  con.locate(kPromptRow, kPromptCol);
  con.printLine(kPrompt);
  con.say(spokenResults(program.tally));
  con.say(SpokenQuestion{kPrompt, Awaits::Enter});
  // Only Enter leaves; Escape, letters and arrow keys are dropped without a word.
  while (con.waitKey() != Key::character(keys::kEnter)) {
  }
}

}  // namespace qa
