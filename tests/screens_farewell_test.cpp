/*
 * Checks the closing screen in two stages. The picture is read from the snapshot the scripted
 * device takes at the pause, because showFarewell() has already cleared it when it returns; the
 * console itself then shows the final state. The characters are compared with one picture for all
 * adapters, while the colours follow the adapter: a map for CGA, the same map with one digit
 * exchanged for EGA/VGA, and unchanged colours for the plain look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/screen_text.h"
#include "screens/screens.h"
#include "state/program_state.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

// The box and its shadow in the middle of the shade, the same in every look.
constexpr const char* kFarewell =
    R"(▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╔══════════════════════════════╗▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║                              ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║     Thank-You for using      ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║      Quarvelin Algebra       ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║                              ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╚══════════════════════════════╝░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓

)";

// CGA: drawn in white, the texts in cyan and light cyan; column 80 and the last two rows keep
// the light grey of the clear.
constexpr const char* kCgaFarewellMap =
    R"(fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffff3333333333333333333333333fffffffffffffffffffffffff7
ffffffffffffffffffffffffffffffbbbbbbbbbbbbbbbbbbbbbbbbfffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777)";

// The console as the results table leaves it.
struct Farewell : AfterScreen {
  // The word printed at (5, 5) lies where the shade is expected, so leftovers of the earlier
  // screen would show up in the picture and also in the final blank screen.
  Farewell(AdapterType adapter, int fg, int bg) : AfterScreen(adapter, fg, bg) {
    con.locate(5, 5);
    con.print("results");
  }
};

TEST(FarewellScreen, SamePictureInEveryLookThenAClearTextScreen) {
  for (AdapterType adapter : {kNotSettled, kMonochrome, kCga, kEgaVga}) {
    // Only the background depends on the adapter here: 1 where it has colour, 0 otherwise.
    Farewell f(adapter, 15, adapter.colour() ? 1 : 0);
    // Keys typed now are not this screen's: it reads none.
    f.dev.type("x\r");
    showFarewell(f.program);
    // This has to stop the test on failure, since front() below needs a snapshot to exist.
    ASSERT_EQ(f.dev.snapshots().size(), 1u) << "the only wait is the pause";
    const auto& wait = f.dev.snapshots().front();
    // The shade covers columns 1 to 79 of rows 1 to 23. Column 80 and the last two rows stay
    // blank, which is why the expected text ends in two empty rows.
    EXPECT_EQ(screenText(wait.screen()), kFarewell) << adapter;
    EXPECT_EQ(wait.screen().mode(), adapter == kEgaVga ? ScreenMode::Graphics : ScreenMode::Text);
    // A single pause of 4500 steps, so the picture goes by time and not by a key.
    EXPECT_EQ(f.dev.sleeps(), std::vector<std::int64_t>{4500 * kPauseStepMicros});
    // Both typed keys, x and Enter, are still queued.
    EXPECT_EQ(f.dev.keysLeft(), 2u);

    EXPECT_EQ(f.con.screen().mode(), ScreenMode::Text) << adapter;
    // The picture is gone: 25 blank rows, joined by 24 newlines.
    EXPECT_EQ(screenText(f.con.screen()), std::string(24, '\n'));
    // The cursor is back in the top left corner, as positions count from 1.
    EXPECT_EQ(f.con.row(), 1);
    EXPECT_EQ(f.con.col(), 1);
  }
}

TEST(FarewellScreen, CgaClearsInLightGreyAndDrawsInWhite) {
  // The starting foreground 13 would read as d, a digit the expected map doesn't contain. Each 7
  // and f in it must therefore come from a colour the farewell set itself.
  Farewell f(kCga, 13, 1);
  showFarewell(f.program);
  const ScreenBuffer& screen = f.dev.snapshots().front().screen();
  // The map has one hexadecimal digit per cell for its foreground: f is 15, 7 the light grey, 3
  // and b the two text lines.
  EXPECT_EQ(colorText(screen, 1, 25), kCgaFarewellMap);
  for (const Cell& cell : screen.cells()) ASSERT_EQ(cell.bg, 1) << "the background is kept";
}

TEST(FarewellScreen, EgaVgaDrawsInWhiteOnTheBlueTheResultsLeft) {
  // No light grey first here: the clear keeps the colour the results table left.
  Farewell f(kEgaVga, 14, 1);
  showFarewell(f.program);
  const ScreenBuffer& screen = f.dev.snapshots().front().screen();
  std::string expected = kCgaFarewellMap;
  // In the map, 7 marks just the cells that are cleared and not drawn over: column 80 and rows 24
  // and 25. They keep the starting 14 here, which is e in hexadecimal; the shade, the box and the
  // two texts are expected in the same colours as on CGA.
  std::replace(expected.begin(), expected.end(), '7', 'e');
  EXPECT_EQ(colorText(screen, 1, 25), expected);
  for (const Cell& cell : screen.cells()) ASSERT_EQ(cell.bg, 1);
}

TEST(FarewellScreen, PlainLookMakesNoColourCall) {
  for (AdapterType adapter : {kNotSettled, kMonochrome}) {
    // Foreground 14 is neither the light grey nor the white of the colour looks, so setting either
    // one would show in the cells.
    Farewell f(adapter, 14, 0);
    showFarewell(f.program);
    for (const Cell& cell : f.dev.snapshots().front().screen().cells()) {
      ASSERT_EQ(cell.fg, 14) << adapter;
      ASSERT_EQ(cell.bg, 0) << adapter;
    }
    // Read after the final clear: that part makes no lasting colour change either.
    EXPECT_EQ(f.con.foreground(), 14);
  }
}

}  // namespace
}  // namespace qa
