// The results screen: both tables as the learner sees them, the right alignment of the counts,
// the colours, the pause and the wait for Enter, and the graphic grid pixel by pixel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/screen_text.h"
#include "results/results.h"
#include "state/program_state.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

// Rows 3 to 18 of the screen, so the heading is row 3 and ADDITION row 10. The counts belong to
// columns 1, 2 and 4 of the tally; the third try was never added to and stays blank.
constexpr const char* kTwelveThreeAndOneMissed = R"(
                                   RESULTS
                                   -------
     ┌──────────────────╥───────────────────────────────────┬──────────┐
     │     PROBLEM      ║          CORRECT ANSWERS          │   WRONG  │
     │      TYPE        ╟───────────┬───────────┬───────────┤  ANSWERS │
     │                  ║ 1st TRY   │  2nd TRY  │   3rd TRY │          │
     ╞══════════════════╬═══════════╪═══════════╪═══════════╪══════════╡
     │  ADDITION        ║      12   │        3  │           │        1 │
     ├──────────────────╫───────────┼───────────┼───────────┼──────────┤
     │  SUBTRACTION     ║           │           │           │          │
     ├──────────────────╫───────────┼───────────┼───────────┼──────────┤
     │  MULTIPLICATION  ║           │           │           │          │
     ├──────────────────╫───────────┼───────────┼───────────┼──────────┤
     │  DIVISON         ║           │           │           │          │
     └──────────────────╨───────────┴───────────┴───────────┴──────────┘
         Press the <Enter/Return> key....)";

// The same rows for an empty tally: a zero count leaves its cell blank.
constexpr const char* kAllZero = R"(
                                   RESULTS
                                   -------
     ┌──────────────────╥───────────────────────────────────┬──────────┐
     │     PROBLEM      ║          CORRECT ANSWERS          │   WRONG  │
     │      TYPE        ╟───────────┬───────────┬───────────┤  ANSWERS │
     │                  ║ 1st TRY   │  2nd TRY  │   3rd TRY │          │
     ╞══════════════════╬═══════════╪═══════════╪═══════════╪══════════╡
     │  ADDITION        ║           │           │           │          │
     ├──────────────────╫───────────┼───────────┼───────────┼──────────┤
     │  SUBTRACTION     ║           │           │           │          │
     ├──────────────────╫───────────┼───────────┼───────────┼──────────┤
     │  MULTIPLICATION  ║           │           │           │          │
     ├──────────────────╫───────────┼───────────┼───────────┼──────────┤
     │  DIVISON         ║           │           │           │          │
     └──────────────────╨───────────┴───────────┴───────────┴──────────┘
         Press the <Enter/Return> key....)";

// The grid of this look is made of pixels, not characters, so it leaves no trace in the text. Rows
// and final digits match the text table: ADDITION is in row 10, its counts ending in columns 33,
// 46 and 70.
constexpr const char* kGraphicExample = R"(
                                       RESULTS


           PROBLEM                 CORRECT ANSWERS              WRONG
            TYPE                                               ANSWERS
                          1st TRY      2nd TRY      3rd TRY

        ADDITION               12            3                       1

        SUBTRACTION

        MULTIPLICATION

        DIVISON

         Press the <Enter/Return> key....)";

// A results screen after start-up left the console as it does for the adapter, and a drill
// left its colours.
struct ResultsRig : AfterScreen {
  // Colour adapters start with 10 on 1, the others with 7 on 0. As the CGA results are expected in
  // 15 on 1, the test sees the foreground change and the background stay.
  explicit ResultsRig(AdapterType adapter)
      : AfterScreen(adapter, colourAdapter(adapter) ? 10 : 7, colourAdapter(adapter) ? 1 : 0) {}
  static bool colourAdapter(AdapterType adapter) { return adapter == kCga || adapter == kEgaVga; }
  // Adds answers one by one. Columns 1 to 3 stand for the try that was right, column 4 for a
  // missed problem.
  void fill(DrillKind kind, int column, int count) {
    for (int i = 0; i < count; ++i) program.tally.add(kind, column);
  }
  // Shows the table and leaves it with Enter.
  void show() {
    // Enter has to be queued before the call, because showResults() returns only once it has read
    // it; without it the script runs out and throws.
    dev.type("\r");
    showResults(program);
  }
};

TEST(TextResults, TheExampleCounts) {
  ResultsRig rig(kMonochrome);
  rig.fill(DrillKind::Addition, 1, 12);
  rig.fill(DrillKind::Addition, 2, 3);
  rig.fill(DrillKind::Addition, 4, 1);
  rig.show();
  EXPECT_EQ(screenText(rig.con.screen(), 3, 18), golden(kTwelveThreeAndOneMissed));
  EXPECT_EQ(screenText(rig.con.screen(), 1, 2), "\n");
  // The seven blank rows 19 to 25 are joined by six newlines.
  EXPECT_EQ(screenText(rig.con.screen(), 19, 25), std::string(6, '\n'));
}

TEST(TextResults, NoZeroIsShown) {
  // kEgaVga is left out because it draws the graphic table, which has a golden text of its own.
  for (AdapterType adapter : {kNotSettled, kMonochrome, kCga}) {
    ResultsRig rig(adapter);
    rig.show();
    EXPECT_EQ(screenText(rig.con.screen(), 3, 18), golden(kAllZero)) << adapter;
  }
}

// Counts end their digits in columns 33, 46, 59 and 70, whatever their width; the grid around
// them keeps every character.
TEST(TextResults, CountsAreRightAligned) {
  struct Case {
    int count;
    int column;
    int firstCol;  // of the sign position
  };
  // A formatted number has a sign position in front and a blank behind. So 12 in column 1 starts
  // at 31, has its digits in 32 and 33 and its blank in 34; 1234567 starts five columns further
  // left, at 26.
  const Case cases[] = {
      {7, 1, 32},       {12, 1, 31}, {100, 1, 30},     {1234567, 1, 26}, {7, 2, 45},
      {1234567, 2, 39}, {12, 3, 57}, {1234567, 3, 52}, {7, 4, 69},       {1234567, 4, 63},
  };
  // An empty table supplies the expected character for the columns a number doesn't cover.
  ResultsRig blank(kMonochrome);
  blank.show();
  const int lastDigit[] = {33, 46, 59, 70};
  for (const Case& c : cases) {
    for (DrillKind kind : {DrillKind::Addition, DrillKind::Division}) {
      SCOPED_TRACE(std::to_string(c.count) + " in column " + std::to_string(c.column));
      ResultsRig rig(kMonochrome);
      rig.fill(kind, c.column, c.count);
      rig.show();
      // Addition is kind 1 and lands in row 10, Division is kind 4 and lands in row 16: the first
      // and last rows of counts.
      const int row = 8 + 2 * static_cast<int>(kind);
      const std::string number = Console::formatNumber(static_cast<float>(c.count));
      // Checks the case table itself before the screen: for 12 in column 1, 31 + 4 - 2 is 33. The
      // 2 takes off the trailing blank and the step from a length to a last position.
      EXPECT_EQ(c.firstCol + static_cast<int>(number.size()) - 2, lastDigit[c.column - 1]);
      for (int col = 1; col <= kColumns; ++col) {
        // Position within the formatted number; outside 0 to size - 1 the empty table's character
        // is expected. The sign position and the trailing blank are compared as well, so a number
        // that spills over a grid line fails.
        const int i = col - c.firstCol;
        const int expected = i >= 0 && i < static_cast<int>(number.size())
                                 ? static_cast<unsigned char>(number[i])
                                 : blank.con.screen().cell(row, col).code;
        EXPECT_EQ(rig.con.screen().cell(row, col).code, expected) << "column " << col;
      }
    }
  }
}

// Every cell of the tally is shown in its own row and column.
TEST(TextResults, EveryCellHasItsPlace) {
  ResultsRig rig(kMonochrome);
  for (int kind = 1; kind <= 4; ++kind) {
    for (int column = 1; column <= 4; ++column) {
      // Gives the 16 cells distinct two-digit counts, from 11 to 44, so that swapped rows or
      // columns show up: a subtraction missed is 24, a division right on the second try is 42.
      rig.fill(static_cast<DrillKind>(kind), column, 10 * kind + column);
    }
  }
  rig.show();
  const int lastDigit[] = {33, 46, 59, 70};
  for (int kind = 1; kind <= 4; ++kind) {
    for (int column = 1; column <= 4; ++column) {
      const int row = 8 + 2 * kind;
      const int col = lastDigit[column - 1];
      // Reads the two characters that end at the column of the last digit.
      const std::string shown = {static_cast<char>(rig.con.screen().cell(row, col - 1).code),
                                 static_cast<char>(rig.con.screen().cell(row, col).code)};
      EXPECT_EQ(shown, std::to_string(10 * kind + column)) << kind << "," << column;
    }
  }
}

TEST(TextResults, ColoursPauseAndKeys) {
  struct Case {
    AdapterType adapter;
    int fg, bg;  // of everything written
  };
  // CGA turns white on the background it found; monochrome sets nothing, so a brown left by
  // an earlier screen stays.
  const Case cases[] = {{kCga, 15, 1}, {kMonochrome, 6, 0}, {kNotSettled, 6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adapter);
    ResultsRig rig(c.adapter);
    // Foreground 6 is neither the rig's 7 nor the white of the CGA table, so a colour call on
    // these adapters would show in the cells.
    if (c.adapter != kCga) rig.con.color(6, 0);
    // The letter, Esc, the down arrow, the space and the line feed must all be passed over; the
    // carriage return ends the wait and Z is left in the queue.
    rig.dev.type("x");
    rig.dev.press(Key::character(keys::kEsc));
    rig.dev.press(Key::extended(keys::kDown));
    rig.dev.type(" \n\rZ");
    showResults(rig.program);
    // Enter leaves at once: the key after it is still waiting.
    EXPECT_EQ(rig.dev.keysLeft(), 1u);
    EXPECT_EQ(screenText(rig.con.screen(), 3, 18), golden(kAllZero));
    for (int row = 3; row <= 18; ++row) {
      for (int col = 1; col <= kColumns; ++col) {
        const Cell& cell = rig.con.screen().cell(row, col);
        ASSERT_EQ(cell.fg, c.fg) << row << "," << col;
        ASSERT_EQ(cell.bg, c.bg) << row << "," << col;
      }
    }
    // One pause of 2000 steps and no other sleep; the graphic table is expected to have none.
    EXPECT_EQ(rig.dev.sleeps(), std::vector<std::int64_t>{2000 * kPauseStepMicros});
    // The heading stands alone during the pause.
    EXPECT_EQ(screenText(rig.dev.snapshots().front().screen(), 1, 5),
              "\n\n" + std::string(35, ' ') + "RESULTS\n" + std::string(35, ' ') + "-------\n");
  }
}

TEST(TextResults, WaitsForEnter) {
  ResultsRig rig(kMonochrome);
  rig.dev.type("abc");
  // None of the three keys is Enter, so the wait has to outlast them and end in the device's
  // exception.
  EXPECT_THROW(showResults(rig.program), ScriptExhausted);
}

// The lines of the graphic grid, end points included.
struct PixelLine {
  int x1, y1, x2, y2;
};
// Lines one pixel apart form double rules, such as y 118 and 119 or x 190 and 191. Those at x 290
// and 390 start at y 90, not 62, because the heading CORRECT ANSWERS spans the three columns above
// them.
constexpr PixelLine kGridLines[] = {
    {312, 42, 366, 42},  // under "RESULTS"
    {50, 62, 580, 62},   {191, 90, 490, 90},  {50, 118, 580, 118}, {50, 119, 580, 119},
    {50, 146, 580, 146}, {50, 174, 580, 174}, {50, 202, 580, 202}, {50, 230, 580, 230},
    {50, 62, 50, 230},   {51, 62, 51, 230},   {190, 62, 190, 230}, {191, 62, 191, 230},
    {290, 90, 290, 230}, {390, 90, 390, 230}, {490, 62, 490, 230}, {579, 62, 579, 230},
    {580, 62, 580, 230},
};

// Every line is horizontal or vertical with its smaller coordinates first, so the two nested loops
// walk it pixel by pixel: {312, 42, 366, 42} yields 55 pixels. The set keeps a crossing once.
std::set<std::pair<int, int>> gridPixels() {
  std::set<std::pair<int, int>> pixels;
  for (const PixelLine& l : kGridLines) {
    for (int x = l.x1; x <= l.x2; ++x) {
      for (int y = l.y1; y <= l.y2; ++y) pixels.insert({x, y});
    }
  }
  return pixels;
}

TEST(GraphicResults, LinesTextsAndNothingElse) {
  ResultsRig rig(kEgaVga);
  rig.fill(DrillKind::Addition, 1, 12);
  rig.fill(DrillKind::Addition, 2, 3);
  rig.fill(DrillKind::Addition, 4, 1);
  rig.show();
  const ScreenBuffer& screen = rig.con.screen();
  EXPECT_EQ(screenText(screen, 3, 18), golden(kGraphicExample));
  EXPECT_TRUE(rig.dev.sleeps().empty());
  const auto lines = gridPixels();
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) {
      // Pixels count from 0 and cells from 1, hence the + 1 after each division.
      const Cell& cell = screen.cell(y / kCellHeight + 1, x / kCellWidth + 1);
      // A line pixel must be white and its cell free of text; a pixel in a cell without text must
      // be background. Other pixels of text cells are skipped, since a glyph mixes both colours;
      // the loop over the cells below checks those by their colours.
      if (lines.contains({x, y})) {
        ASSERT_EQ(screen.pixel(x, y), 15) << x << "," << y;
        ASSERT_FALSE(cell.hasText) << "text over the line at " << x << "," << y;
      } else if (!cell.hasText) {
        ASSERT_EQ(screen.pixel(x, y), 1) << x << "," << y;
      }
    }
  }
  for (const Cell& cell : screen.cells()) {
    if (cell.hasText) {
      EXPECT_EQ(cell.fg, 15);
      EXPECT_EQ(cell.bg, 1);
    }
  }
}

// The widest counts in every cell still leave every line pixel alone.
TEST(GraphicResults, SevenDigitCountsStayInsideTheirCells) {
  ResultsRig rig(kEgaVga);
  for (int kind = 1; kind <= 4; ++kind) {
    for (int column = 1; column <= 4; ++column) {
      rig.fill(static_cast<DrillKind>(kind), column, 1234567);
    }
  }
  rig.show();
  const ScreenBuffer& screen = rig.con.screen();
  // Row 10 is checked as text. Each count is seven digits wide and still ends in the same column
  // as a single digit would.
  EXPECT_EQ(screenText(screen, 10, 10),
            "        ADDITION          1234567      1234567      1234567    1234567");
  // Tests whole character cells and not just ink: text in a cell that a line crosses fails even
  // where the pixel is still 15.
  for (const auto& [x, y] : gridPixels()) {
    ASSERT_EQ(screen.pixel(x, y), 15) << x << "," << y;
    ASSERT_FALSE(screen.cell(y / kCellHeight + 1, x / kCellWidth + 1).hasText) << x << "," << y;
  }
}

}  // namespace
}  // namespace qa
