#include "frontends/terminal/cell_choice.h"

#include <gtest/gtest.h>

#include "console/presenter.h"

namespace qa::term {
namespace {

constexpr std::uint8_t kBlue = 1, kGreen = 2, kDarkGrey = 8, kLightBlue = 9, kWhite = 15;

struct Expect {
  int row;
  int col;
  std::uint8_t code;
  std::uint8_t fg;
  std::uint8_t bg;
};

// A graphics screen cleared to blue, as the EGA/VGA look starts.
ScreenBuffer blueGraphics() {
  ScreenBuffer screen;
  screen.setMode(ScreenMode::Graphics);
  screen.clear(kBlue, kWhite);
  return screen;
}

void expectCells(const ScreenBuffer& screen, std::initializer_list<Expect> cells) {
  for (const Expect& e : cells) {
    const ShownCell got = chooseCell(screen, e.row, e.col);
    EXPECT_EQ(got, (ShownCell{e.code, e.fg, e.bg}))
        << "row " << e.row << " col " << e.col << ": got code " << int(got.code) << " fg "
        << int(got.fg) << " bg " << int(got.bg);
  }
}

TEST(CellChoice, SingleBoxShowsCornersEdgesAndEmptyInside) {
  ScreenBuffer screen = blueGraphics();
  // Corners in cells (8,13) and (15,38).
  screen.box(100, 100, 300, 200, kWhite);
  expectCells(screen, {{8, 13, 218, kWhite, kBlue},   // ┌
                       {8, 20, 196, kWhite, kBlue},   // ─
                       {8, 38, 191, kWhite, kBlue},   // ┐
                       {11, 13, 179, kWhite, kBlue},  // │
                       {11, 38, 179, kWhite, kBlue},
                       {15, 13, 192, kWhite, kBlue},  // └
                       {15, 38, 217, kWhite, kBlue},  // ┘
                       {11, 20, ' ', kBlue, kBlue},
                       {7, 13, ' ', kBlue, kBlue},    // above the corner
                       {8, 12, ' ', kBlue, kBlue}});  // left of the corner
}

TEST(CellChoice, AdjacentAndSeparateLinesAreDouble) {
  ScreenBuffer screen = blueGraphics();
  // Two adjacent outlines make a doubled frame.
  screen.box(100, 100, 300, 200, kWhite);
  screen.box(101, 101, 299, 199, kWhite);
  // Two lines 4 pixels apart inside one row of cells.
  screen.line(400, 101, 500, 101, kWhite);
  screen.line(400, 105, 500, 105, kWhite);
  expectCells(screen, {{8, 13, 201, kWhite, kBlue},   // ╔
                       {8, 20, 205, kWhite, kBlue},   // ═
                       {11, 13, 186, kWhite, kBlue},  // ║
                       {15, 38, 188, kWhite, kBlue},  // ╝
                       {8, 56, 205, kWhite, kBlue}});
}

TEST(CellChoice, CrossingsTeesAndLineEnds) {
  ScreenBuffer screen = blueGraphics();
  screen.line(50, 150, 350, 150, kWhite);             // row 11
  screen.line(200, 50, 200, 250, kWhite);             // col 26: a cross at (11, 26)
  screen.line(300, 150, 300, 300, kWhite);            // col 38: a tee hanging from the line
  screen.line(420, 30, 420, 100, kWhite);             // col 53, a line ending inside row 8
  expectCells(screen, {{11, 26, 197, kWhite, kBlue},  // ┼
                       {11, 38, 194, kWhite, kBlue},  // ┬
                       {11, 44, 196, kWhite, kBlue},  // ─ where the line ends at x 350
                       {8, 53, 179, kWhite, kBlue},   // │ running out
                       {18, 26, 179, kWhite, kBlue},
                       {19, 26, ' ', kBlue, kBlue}});
}

TEST(CellChoice, ResultGridMixesDoubleAndSingle) {
  ScreenBuffer screen = blueGraphics();
  // Part of the results grid: doubled left edge, single top, doubled rule under the headings.
  screen.line(50, 62, 580, 62, kWhite);
  screen.line(50, 119, 580, 119, kWhite);
  screen.line(50, 118, 580, 118, kWhite);
  screen.line(50, 230, 580, 230, kWhite);
  screen.line(50, 62, 50, 230, kWhite);
  screen.line(51, 62, 51, 230, kWhite);
  screen.line(290, 90, 290, 230, kWhite);
  screen.line(191, 90, 490, 90, kWhite);
  expectCells(screen, {{5, 7, 214, kWhite, kBlue},   // ╓ doubled edge, single top
                       {9, 7, 204, kWhite, kBlue},   // ╠ doubled rule leaves the edge
                       {9, 37, 216, kWhite, kBlue},  // ╪ single line through the doubled rule
                       {7, 37, 194, kWhite, kBlue},  // ┬ the short rule and its column line
                       {17, 7, 211, kWhite, kBlue},  // ╙ doubled edge, single bottom
                       {17, 37, 193, kWhite, kBlue}});
}

// The title's nested boxes with their filled bands, as the EGA/VGA title draws them.
ScreenBuffer graphicTitle() {
  ScreenBuffer screen = blueGraphics();
  screen.box(180, 80, 444, 160, kWhite);
  screen.box(170, 70, 454, 170, kWhite);
  screen.box(160, 60, 464, 180, kWhite);
  screen.line(175, 180, 175, 195, kWhite);
  screen.line(175, 195, 479, 195, kWhite);
  screen.line(479, 195, 479, 75, kWhite);
  screen.line(479, 75, 464, 75, kWhite);
  screen.fill(161, 61, kGreen, kWhite);
  screen.fill(171, 71, kLightBlue, kWhite);
  screen.fill(176, 181, kDarkGrey, kWhite);
  return screen;
}

TEST(CellChoice, GraphicTitleBandsShowAsBackgrounds) {
  const ScreenBuffer screen = graphicTitle();
  expectCells(screen, {{5, 21, 218, kWhite, kGreen},      // outer corner in the green band
                       {5, 30, 196, kWhite, kGreen},      // outer top edge
                       {6, 30, 205, kWhite, kLightBlue},  // middle and inner tops together
                       {9, 40, ' ', kBlue, kBlue},        // inside the inner box
                       {9, 21, 179, kWhite, kGreen},      // outer left edge
                       {14, 30, 196, kWhite, kDarkGrey},  // shadow strip and its bottom line
                       {9, 60, 179, kWhite, kDarkGrey},   // shadow strip on the right
                       {3, 30, ' ', kBlue, kBlue}});
}

TEST(CellChoice, TextCellsShowTheirCharacterUntilPixelsCoverThem) {
  ScreenBuffer screen = blueGraphics();
  screen.putChar(9, 40, 'Q', kWhite, kBlue);
  screen.putChar(9, 41, 'u', kWhite, kBlue);
  screen.line(320, 120, 335, 120, kWhite);  // over (9, 41) after its print
  expectCells(screen, {{9, 40, 'Q', kWhite, kBlue}});
  EXPECT_TRUE(screen.cell(9, 41).covered);
  EXPECT_NE(chooseCell(screen, 9, 41).code, 'u');

  ScreenBuffer text;
  text.putChar(1, 1, 178, 3, 1);
  expectCells(text, {{1, 1, 178, 3, 1}, {25, 80, ' ', 7, 0}});
}

TEST(CellChoice, ComposeFrameHoldsEveryCellInRowOrder) {
  ScreenBuffer screen;
  screen.putChar(2, 3, 'x', 14, 1);
  screen.putChar(25, 80, 'z', 15, 4);
  const ShownCells frame = composeShownCells(screen);
  EXPECT_EQ(frame[1 * kColumns + 2], (ShownCell{'x', 14, 1}));
  EXPECT_EQ(frame.back(), (ShownCell{'z', 15, 4}));
}

TEST(BoxCode, OneStylePerDirectionAndLoneArms) {
  struct Case {
    int up, down, left, right;
    std::uint8_t code;
  };
  const Case cases[] = {
      {0, 0, 0, 0, ' '}, {1, 1, 0, 0, 179}, {1, 0, 0, 0, 179}, {0, 0, 2, 0, 205},
      {2, 2, 2, 2, 206}, {0, 1, 2, 1, 209}, {2, 1, 1, 1, 215}, {0, 2, 0, 1, 214},
      {1, 0, 1, 0, 217}, {2, 0, 0, 2, 200}, {1, 1, 1, 0, 180}, {0, 1, 1, 1, 194},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boxCode(c.up, c.down, c.left, c.right), c.code)
        << c.up << c.down << c.left << c.right;
  }
}

// On the graphics screen a cell's lines run on into its neighbours, so a change chooses them
// anew too; text cells stand alone.
TEST(CellChoice, GraphicsChangesChooseTheNeighboursAnew) {
  ScreenBuffer screen = blueGraphics();
  EXPECT_EQ(cellsToChoose(screen, {kColumns + 4}),
            (std::vector<int>{3, 4, 5, kColumns + 3, kColumns + 4, kColumns + 5, 2 * kColumns + 3,
                              2 * kColumns + 4, 2 * kColumns + 5}));
  EXPECT_EQ(cellsToChoose(screen, {0}), (std::vector<int>{0, 1, kColumns, kColumns + 1}));
  EXPECT_EQ(cellsToChoose(ScreenBuffer{}, {kColumns + 4}), (std::vector<int>{kColumns + 4}));
}

// A line drawn across a cell boundary changes the character the cell beyond it shows, which
// the terminal learns only by choosing it again.
TEST(CellChoice, ChangedCellsAndTheirNeighboursGiveTheWholeFrame) {
  ScreenBuffer screen = blueGraphics();
  Presenter presenter;
  ShownCells frame{};
  for (int i : cellsToChoose(screen, presenter.present(screen, {}).cells)) {
    frame[i] = chooseCell(screen, i / kColumns + 1, i % kColumns + 1);
  }
  screen.line(100, 100, 300, 100, kWhite);
  screen.box(20, 20, 200, 60, kGreen);
  for (int i : cellsToChoose(screen, presenter.present(screen, {}).cells)) {
    frame[i] = chooseCell(screen, i / kColumns + 1, i % kColumns + 1);
  }
  EXPECT_EQ(frame, composeShownCells(screen));
}

}  // namespace
}  // namespace qa::term
