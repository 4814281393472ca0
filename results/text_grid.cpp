// The results grid of the text screens, built from box-drawing characters.
#include <span>

#include "results/results.h"

namespace qa {

namespace {

// Code page 437 box pieces: single lines, double lines, and where the two meet.
constexpr int kH = 196, kV = 179;
constexpr int kTopLeft = 218, kTopRight = 191, kBottomLeft = 192, kBottomRight = 217;
constexpr int kTeeDown = 194, kTeeUp = 193, kTeeLeft = 180, kTeeRight = 195, kCross = 197;
constexpr int kDH = 205, kDV = 186;
constexpr int kDVTeeDown = 210, kDVTeeUp = 208, kDVTeeRight = 199, kDVCross = 215;
constexpr int kDHTeeRight = 198, kDHTeeLeft = 181, kDHCross = 216, kDCross = 206;

// At column `col` the character `code`, then `runLength` copies of `runCode`.
struct Piece {
  int col;
  int code;
  int runLength = 0;
  int runCode = 0;
};

struct GridRow {
  int row;  // 0: follows the row above, its pieces reached by tabs
  std::span<const Piece> pieces;
  bool endsLine = true;
};

constexpr Piece kTopEdge[] = {
    {6, kTopLeft, 18, kH}, {25, kDVTeeDown, 35, kH}, {61, kTeeDown, 10, kH}, {72, kTopRight}};
constexpr Piece kHeadingRow[] = {{6, kV}, {25, kDV}, {61, kV}, {72, kV}};
// Splits the heading "CORRECT ANSWERS" from the three try columns below it.
constexpr Piece kTryRule[] = {{6, kV},
                              {25, kDVTeeRight, 11, kH},
                              {37, kTeeDown, 11, kH},
                              {49, kTeeDown, 11, kH},
                              {61, kTeeLeft},
                              {72, kV}};
constexpr Piece kDataRow[] = {{6, kV}, {25, kDV}, {37, kV}, {49, kV}, {61, kV}, {72, kV}};
constexpr Piece kHeadingRule[] = {{6, kDHTeeRight, 18, kDH}, {25, kDCross, 11, kDH},
                                  {37, kDHCross, 11, kDH},   {49, kDHCross, 11, kDH},
                                  {61, kDHCross, 10, kDH},   {72, kDHTeeLeft}};
constexpr Piece kRowRule[] = {{6, kTeeRight, 18, kH}, {25, kDVCross, 11, kH}, {37, kCross, 11, kH},
                              {49, kCross, 11, kH},   {61, kCross, 10, kH},   {72, kTeeLeft}};
constexpr Piece kBottomEdge[] = {{6, kBottomLeft, 18, kH}, {25, kDVTeeUp, 11, kH},
                                 {37, kTeeUp, 11, kH},     {49, kTeeUp, 11, kH},
                                 {61, kTeeUp, 10, kH},     {72, kBottomRight}};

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
  if (row.row != 0) con.locate(row.row, row.pieces.front().col);
  for (const Piece& piece : row.pieces) {
    con.tab(piece.col);
    con.print(Console::chr(piece.code));
    con.print(Console::repeat(piece.runLength, piece.runCode));
  }
  if (row.endsLine) con.printLine();
}

}  // namespace

void drawTextResultGrid(Program& program) {
  Console& con = program.con;
  // CGA writes the whole table in white on the background left by the previous screen.
  if (program.adapterType == kCga) con.color(kWhite);
  con.cls();
  con.locate(3, 36);
  con.printLine("RESULTS");
  con.locate(4, 36);
  con.printLine("-------");
  con.pause(kHeadingPause);
  for (const GridRow& row : kGrid) writeRow(con, row);
}

}  // namespace qa
