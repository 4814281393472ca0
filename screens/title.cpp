#include <string_view>

#include "screens/box_kit.h"
#include "screens/screens.h"

namespace qa {

namespace {

constexpr int kTitlePause = 3500;

// The name both looks show, framed in chevrons or spaced out: what the learner reads.
constexpr const char* kProgramName = "Quarvelin Algebra";

// Our own line under the program name, in both looks.
constexpr std::string_view kCredit = "   Drills for the beginner   ";
static_assert(kCredit.size() == 29);

// The text look: the program name in a double frame, rows 8 to 11, columns 22 to 59, drawn in
// the colours in force.
constexpr int kFrameInside = 36;
constexpr std::string_view kTextTitle = " >>>>> Quarvelin Algebra<<<<<";
static_assert(kTextTitle.size() == 29);

void showTextTitle(Program& program) {
  Console& con = program.con;
  const bool cga = program.adapterType.colourText();

  const boxkit::Box box(con, 22, kFrameInside);
  box.edge(8, boxkit::kTop);
  box.blankRow(9);
  box.blankRow(10);
  box.edge(11, boxkit::kBottom);

  // On CGA the texts stand out in light grey from the cyan frame; a monochrome screen keeps
  // its own colours throughout.
  if (cga) con.color(7);
  con.locate(9, 27);
  con.printLine(kTextTitle);
  con.locate(10, 25);
  con.printLine(kCredit);
  con.say(SpokenText{{kProgramName, boxkit::words(kCredit)}});
  con.pause(kTitlePause);
  if (cga) con.color(3);
}

// The graphic look: three nested frames with a shadow, filled in bands.
using boxkit::Corners;
constexpr Corners kInnerBox{180, 80, 444, 160};
constexpr Corners kMiddleBox{170, 70, 454, 170};
constexpr Corners kOuterBox{160, 60, 464, 180};

// With the outer box's bottom and right edges these close an L-shaped strip.
constexpr Corners kShadowLines[] = {
    {175, 180, 175, 195},
    {175, 195, 479, 195},
    {479, 195, 479, 75},
    {479, 75, 464, 75},
};

struct Fill {
  int x, y, color;
};
constexpr int kBorder = 15;
constexpr Fill kFills[] = {
    {161, 61, 2},   // green band between the outer and the middle box
    {171, 71, 9},   // light-blue band between the middle and the inner box
    {176, 181, 8},  // dark-grey shadow strip
};

// Row 7 from column 26: the chevrons in light green, yellow and red, outside in.
constexpr std::string_view kPresentsText = " Tarnel-Soft Presents ";
constexpr boxkit::Piece kPresents[] = {
    {10, ">"}, {14, ">"}, {4, ">"}, {13, kPresentsText}, {4, "<"}, {14, "<"}, {10, "<"},
};

constexpr std::string_view kGraphicTitle = "Q u a r v e l i n  A l g e b r a";
static_assert(kGraphicTitle.size() == 32);

void showGraphicTitle(Program& program) {
  Console& con = program.con;
  con.cls();
  for (const Corners& r : {kInnerBox, kMiddleBox, kOuterBox}) con.box(r.x1, r.y1, r.x2, r.y2);
  boxkit::drawLines(con, kShadowLines);
  for (const Fill& f : kFills) con.fill(f.x, f.y, f.color, kBorder);

  con.locate(7, 26);
  boxkit::printPieces(con, kPresents, boxkit::kColourLook);
  con.printLine();
  con.locate(9, 24);
  con.color(15);
  con.printLine(kGraphicTitle);
  con.locate(11, 25);
  con.color(11);
  con.printLine(kCredit);
  con.color(15);
  con.say(SpokenText{{boxkit::words(kPresentsText), kProgramName, boxkit::words(kCredit)}});
  con.pause(kTitlePause);
}

}  // namespace

void showTitle(Program& program) {
  if (program.adapterType.graphics()) {
    showGraphicTitle(program);
  } else {
    showTextTitle(program);
  }
}

}  // namespace qa
