// The results grid of the text screens, built from box-drawing characters.
#include <span>

#include "results/results.h"
#include "screens/box_kit.h"

namespace qa {

namespace {

// Single lines, double lines, and where the two meet.
using boxkit::kRule, boxkit::kWall, boxkit::kCross;
using boxkit::kThinRule, boxkit::kThinWall, boxkit::kThinTopLeft, boxkit::kThinTopRight,
    boxkit::kThinBottomLeft, boxkit::kThinBottomRight, boxkit::kThinTeeDown, boxkit::kThinTeeUp,
    boxkit::kThinTeeLeft, boxkit::kThinTeeRight, boxkit::kThinCross;
using boxkit::kWallTeeDown, boxkit::kWallTeeUp, boxkit::kWallTeeRight, boxkit::kWallCross,
    boxkit::kRuleTeeRight, boxkit::kRuleTeeLeft, boxkit::kRuleCross;

// At column `col` the character `code`, then `runLength` copies of `runCode`: a corner or a
// joint, and the rule that leads from it to the next one.
struct Joint {
  int col;
  int code;
  int runLength = 0;
  int runCode = 0;
};

// The fields stand in the order the table below reads, row first: 8 bytes of padding a row of a
// 13-row table are not worth a table harder to read.
// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding)
struct GridRow {
  int row;  // 0: follows the row above, its joints reached by tabs
  std::span<const Joint> joints;
  bool endsLine = true;
};

constexpr Joint kTopEdge[] = {{6, kThinTopLeft, 18, kThinRule},
                              {25, kWallTeeDown, 35, kThinRule},
                              {61, kThinTeeDown, 10, kThinRule},
                              {72, kThinTopRight}};
constexpr Joint kHeadingRow[] = {{6, kThinWall}, {25, kWall}, {61, kThinWall}, {72, kThinWall}};
// Splits the heading "CORRECT ANSWERS" from the three try columns below it.
constexpr Joint kTryRule[] = {{6, kThinWall},
                              {25, kWallTeeRight, 11, kThinRule},
                              {37, kThinTeeDown, 11, kThinRule},
                              {49, kThinTeeDown, 11, kThinRule},
                              {61, kThinTeeLeft},
                              {72, kThinWall}};
constexpr Joint kDataRow[] = {{6, kThinWall},  {25, kWall},     {37, kThinWall},
                              {49, kThinWall}, {61, kThinWall}, {72, kThinWall}};
constexpr Joint kHeadingRule[] = {{6, kRuleTeeRight, 18, kRule}, {25, kCross, 11, kRule},
                                  {37, kRuleCross, 11, kRule},   {49, kRuleCross, 11, kRule},
                                  {61, kRuleCross, 10, kRule},   {72, kRuleTeeLeft}};
constexpr Joint kRowRule[] = {{6, kThinTeeRight, 18, kThinRule}, {25, kWallCross, 11, kThinRule},
                              {37, kThinCross, 11, kThinRule},   {49, kThinCross, 11, kThinRule},
                              {61, kThinCross, 10, kThinRule},   {72, kThinTeeLeft}};
constexpr Joint kBottomEdge[] = {
    {6, kThinBottomLeft, 18, kThinRule}, {25, kWallTeeUp, 11, kThinRule},
    {37, kThinTeeUp, 11, kThinRule},     {49, kThinTeeUp, 11, kThinRule},
    {61, kThinTeeUp, 10, kThinRule},     {72, kThinBottomRight}};

// Rows 5 to 17. Row 7 leaves the cursor behind its last line, so the first tab of row 8 moves
// down a row.
constexpr GridRow kGrid[] = {
    {5, kTopEdge},         // 5 top edge
    {0, kHeadingRow},      // 6 "PROBLEM", "CORRECT ANSWERS", "WRONG"
    {7, kTryRule, false},  // 7 "TYPE", "ANSWERS"
    {0, kDataRow},         // 8 "1st TRY" ...
    {0, kHeadingRule},     // 9 under the headings
    {0, kDataRow},         // 10 ADDITION
    {0, kRowRule},         // 11
    {0, kDataRow},         // 12 SUBTRACTION
    {0, kRowRule},         // 13
    {0, kDataRow},         // 14 MULTIPLICATION
    {0, kRowRule},         // 15
    {0, kDataRow},         // 16 DIVISON
    {0, kBottomEdge},      // 17 bottom edge
};

constexpr int kWhite = 15;
constexpr int kHeadingPause = 2000;

void writeRow(Console& con, const GridRow& row) {
  if (row.row != 0) con.locate(row.row, row.joints.front().col);
  for (const Joint& joint : row.joints) {
    con.tab(joint.col);
    con.print(Console::chr(joint.code));
    con.print(Console::repeat(joint.runLength, joint.runCode));
  }
  if (row.endsLine) con.printLine();
}

}  // namespace

void drawTextResultGrid(Program& program) {
  Console& con = program.con;
  // CGA writes the whole table in white on the background left by the previous screen.
  if (program.adapterType.colourText()) con.color(kWhite);
  con.cls();
  con.locate(3, 36);
  con.printLine("RESULTS");
  con.locate(4, 36);
  con.printLine("-------");
  con.pause(kHeadingPause);
  for (const GridRow& row : kGrid) writeRow(con, row);
}

}  // namespace qa
