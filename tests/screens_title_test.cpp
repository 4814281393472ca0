#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/screen_text.h"
#include "flow/settings.h"
#include "screens/screens.h"
#include "state/program_state.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

// A console set up as start-up leaves it for each adapter, ready to show the title.
struct TitleScreen : ::testing::Test, ScriptedRun {
  int px(int x, int y) const { return con.screen().pixel(x, y); }
};

constexpr const char* kTextTitle = R"(






                     ╔════════════════════════════════════╗
                     ║     >>>>> Quarvelin Algebra<<<<<   ║
                     ║     Drills for the beginner        ║
                     ╚════════════════════════════════════╝













)";

TEST_F(TitleScreen, TextLookIsTheSameFrameOnMonochromeAndCga) {
  for (AdapterType adapter : {kMonochrome, kCga}) {
    ScriptedRun run;
    run.startAs(adapter);
    showTitle(run.program);
    ASSERT_EQ(run.dev.snapshots().size(), 1u) << "the title's only wait is its pause";
    EXPECT_EQ(screenText(run.dev.last().screen()), kTextTitle) << adapter;
    EXPECT_EQ(run.dev.sleeps(), std::vector<std::int64_t>{3500 * kPauseStepMicros});
  }
}

TEST_F(TitleScreen, CgaFrameInCyanTextsInLightGreyThenCyanAgain) {
  startAs(kCga);
  showTitle(program);
  const std::string cyan(80, '3');
  EXPECT_EQ(colorText(dev.last().screen(), 8, 11),
            cyan + "\n" +  //
                std::string(26, '3') + std::string(29, '7') + std::string(25, '3') + "\n" +
                std::string(24, '3') + std::string(29, '7') + std::string(27, '3') + "\n" + cyan);
  for (const Cell& cell : dev.last().screen().cells()) ASSERT_EQ(cell.bg, 1);
  EXPECT_EQ(con.foreground(), 3);
  EXPECT_EQ(con.background(), 1);
}

TEST_F(TitleScreen, MonochromeMakesNoColourCall) {
  // Whatever colours the monochrome screen has, the title keeps them.
  con.color(14, 4);
  startAs(kMonochrome);
  showTitle(program);
  for (const Cell& cell : dev.last().screen().cells()) {
    ASSERT_EQ(cell.fg, 14);
    ASSERT_EQ(cell.bg, 4);
  }
  EXPECT_EQ(con.foreground(), 14);
  EXPECT_EQ(con.background(), 4);
}

// ---- The graphic look ----

struct GraphicTitle : TitleScreen {
  void SetUp() override {
    startAs(kEgaVga);
    showTitle(program);
  }
};

TEST_F(GraphicTitle, TextsStandInTheirCells) {
  EXPECT_EQ(dev.last().screen().mode(), ScreenMode::Graphics);
  EXPECT_EQ(screenText(dev.last().screen(), 7, 11),
            "                         >>> Tarnel-Soft Presents <<<\n"
            "\n"
            "                       Q u a r v e l i n  A l g e b r a\n"
            "\n"
            "                           Drills for the beginner");
  EXPECT_EQ(con.foreground(), 15);
  EXPECT_EQ(con.background(), 1);
  EXPECT_EQ(dev.sleeps(), std::vector<std::int64_t>{3500 * kPauseStepMicros});
}

TEST_F(GraphicTitle, ThreeOutlinesAndTheShadowOutlineInWhite) {
  struct Point {
    int x, y;
  };
  const Point white[] = {
      // inner box (180, 80)-(444, 160): corners and the middle of each side
      {180, 80},
      {444, 80},
      {180, 160},
      {444, 160},
      {312, 80},
      {312, 160},
      {180, 104},
      {444, 104},
      // middle box (170, 70)-(454, 170)
      {170, 70},
      {454, 70},
      {170, 170},
      {454, 170},
      {312, 70},
      {312, 170},
      {170, 120},
      {454, 120},
      // outer box (160, 60)-(464, 180)
      {160, 60},
      {464, 60},
      {160, 180},
      {464, 180},
      {312, 60},
      {312, 180},
      {160, 120},
      {464, 120},
      // shadow: down from the outer box, along the bottom, up the right, back to the box
      {175, 181},
      {175, 195},
      {320, 195},
      {479, 195},
      {479, 130},
      {479, 75},
      {470, 75},
      {465, 75},
  };
  for (const Point& p : white) EXPECT_EQ(px(p.x, p.y), 15) << p.x << "," << p.y;
}

TEST_F(GraphicTitle, BandsAndShadowFilledInsideStaysBlue) {
  struct Probe {
    int x, y, color;
  };
  const Probe probes[] = {
      {161, 61, 2},  {165, 120, 2}, {312, 65, 2},  {459, 120, 2}, {312, 175, 2},  // green band
      {171, 71, 9},  {175, 120, 9}, {312, 75, 9},  {449, 120, 9}, {312, 165, 9},  // light blue
      {176, 181, 8}, {320, 190, 8}, {470, 130, 8}, {478, 76, 8},  {465, 194, 8},  // dark grey
      {181, 81, 1},  {312, 104, 1}, {443, 159, 1},                                // inner box
      {100, 100, 1}, {170, 190, 1}, {470, 70, 1},  {490, 130, 1}, {320, 200, 1},  // outside
  };
  for (const Probe& p : probes) EXPECT_EQ(px(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(GraphicTitle, InnerBoxHoldsOnlyBlueAndTheTexts) {
  // Pixel rows of text rows 8 and 10 hold no text: the inner box shows blue there.
  for (int y : {98, 111, 126, 139}) {
    for (int x = 181; x <= 443; ++x) ASSERT_EQ(px(x, y), 1) << x << "," << y;
  }
}

// Every printed character paints its whole 8x14 cell: the glyph in the foreground, the rest in
// the background blue. The wanted colours per text cell of the title rows.
TEST_F(GraphicTitle, EachTextCellPaintsGlyphAndBlueBackground) {
  struct Run {
    int row, firstCol, lastCol, color;
  };
  const Run runs[] = {
      {7, 26, 26, 10}, {7, 27, 27, 14}, {7, 28, 28, 4},  {7, 29, 50, 13},  {7, 51, 51, 4},
      {7, 52, 52, 14}, {7, 53, 53, 10}, {9, 24, 55, 15}, {11, 25, 53, 11},
  };
  for (const Run& run : runs) {
    for (int col = run.firstCol; col <= run.lastCol; ++col) {
      std::set<int> seen;
      for (int y = (run.row - 1) * 14; y < run.row * 14; ++y) {
        for (int x = (col - 1) * 8; x < col * 8; ++x) seen.insert(px(x, y));
      }
      const bool blank = dev.last().screen().cell(run.row, col).code == ' ';
      const std::set<int> wanted = blank ? std::set<int>{1} : std::set<int>{1, run.color};
      EXPECT_EQ(seen, wanted) << "row " << run.row << " col " << col;
    }
  }
}

TEST_F(GraphicTitle, TitleRowStopsAtItsLastCharacter) {
  // The 32-character name ends in column 55 (x 432 to 439). The cell beyond it is not
  // painted: the inner box's right edge and the light-blue band show on pixel rows 112 to 125.
  for (int y = 112; y <= 125; ++y) {
    for (int x = 440; x <= 443; ++x) ASSERT_EQ(px(x, y), 1) << x << "," << y;
    ASSERT_EQ(px(444, y), 15) << y;
    for (int x = 445; x <= 447; ++x) ASSERT_EQ(px(x, y), 9) << x << "," << y;
  }
}

}  // namespace
}  // namespace qa
