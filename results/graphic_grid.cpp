// The results grid of the EGA/VGA screen, drawn with pixel lines around the same text cells.
#include "results/results.h"
#include "screens/box_kit.h"

namespace qa {

namespace {

constexpr int kWhite = 15;
constexpr int kBlue = 1;

// In drawing order. The heading's underline, then the seven rules from y = 62 down in steps of
// 28, then the verticals down to the bottom rule. Doubled: both edges, the separator after the
// problem type and the rule under the column headings.
constexpr boxkit::Corners kLines[] = {
    {312, 42, 366, 42},                        // under "RESULTS"
    {50, 62, 580, 62},                         // top edge
    {191, 90, 490, 90},                        // under "CORRECT ANSWERS"
    {50, 119, 580, 119}, {50, 118, 580, 118},  // under the headings
    {50, 146, 580, 146}, {50, 174, 580, 174},
    {50, 202, 580, 202}, {50, 230, 580, 230},  // bottom edge
    {50, 62, 50, 230},   {51, 62, 51, 230},    // left edge
    {190, 62, 190, 230}, {191, 62, 191, 230},  // after the problem type
    {290, 90, 290, 230}, {390, 90, 390, 230},  // between the tries
    {490, 62, 490, 230},                       // before the missed column
    {579, 62, 579, 230}, {580, 62, 580, 230},  // right edge
};

}  // namespace

void drawGraphicResultGrid(Program& program) {
  Console& con = program.con;
  con.cls();
  con.color(kWhite, kBlue);
  // Column 40, not the text table's 36: the heading covers x 312 to 367.
  con.locate(3, 40);
  con.printLine("RESULTS");
  boxkit::drawLines(con, kLines);
}

}  // namespace qa
