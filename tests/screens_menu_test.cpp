/*
 * Checks the main menu and the sound screen one call at a time, each on a console that already
 * carries colours and text from an earlier screen. Keys are queued on the device, the screen
 * function runs, and its snapshots are compared with complete text pictures and colour maps. The
 * menu returns the digit chosen, while the sound screen stores a number in the program state. Both
 * must leave later keys in the queue for the next screen. The plain looks make no colour call and
 * keep what they find; the colour looks set white on blue themselves, and those colours outlast
 * the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_text.h"
#include "screens/screens.h"
#include "state/program_state.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

// A console as the screen before would leave it, with something written on it.
struct Hub : AfterScreen {
  // Row 20, column 30 lies in plain shade on all the pictures below, so leftover text would show
  // up as a mismatch if a screen did not draw over it.
  Hub(AdapterType adapter, int fg, int bg) : AfterScreen(adapter, fg, bg) {
    // Left over from the screen before; every visit draws anew over it.
    con.locate(20, 30);
    con.print("left over");
  }
};

// Blank cells are compared too, since a space still carries a foreground and a background. A
// colour call that touched nothing visible would therefore be noticed.
bool allCells(const ScreenBuffer& screen, int fg, int bg) {
  for (const Cell& cell : screen.cells()) {
    if (cell.fg != fg || cell.bg != bg) return false;
  }
  return true;
}

// The picture spans all 25 rows: 23 rows of shade with the boxes on top, then two empty ones. It
// is compared character by character, so the spacing inside the boxes and the line breaks at the
// end are part of the expectation and must not be tidied.
constexpr const char* kPlainMenu =
    R"(▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╔══════════════════════════════╗▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║>>>> Quarvelene Algebra <<<<    ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╚══════════════════════════════╝░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╔═══════════════════════╗▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║  <1> Addition           ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║  <2> Subtraction        ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║  <3> Multiplication     ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║  <4> Division           ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║  <5> Toggle Sound       ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║  <6> End Program        ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╚═══════════════════════╝░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓░░░░░░░░░░░░░░░░░░░░░░░░░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓

)";

// The frame stands where it does in the plain look, but the name is spelled and spaced
// differently. The tests that run whole sessions rely on that spelling to tell the two looks
// apart, so a change here has to be made there as well.
constexpr const char* kColourMenu =
    R"(▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╔══════════════════════════════╗▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║ >>>> Quarveline Algebra <<<  ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╚══════════════════════════════╝░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╔═══════════════════════╗▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║  <1> Addition         ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║  <2> Subtraction      ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║  <3> Multiplication   ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║  <4> Division         ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║  <5> Toggle Sound     ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║  <6> End Program      ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╚═══════════════════════╝░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓░░░░░░░░░░░░░░░░░░░░░░░░░░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓

)";

// One hexadecimal foreground digit per cell for rows 3 to 16, the rows that hold the boxes and
// their shadows. On the item rows "555f55" stands for two blanks and the opening bracket in
// magenta, the digit in white, then the closing bracket and a blank in magenta. Blanks count
// because a space keeps the colour it was printed in.
constexpr const char* kColourMenuMap =
    R"(ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffff5543bbddddddddddddddddddbb3444ffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffff555f55ffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffff555f55ffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffff555f55ffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffff555f55ffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffff555f55ffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffff555f55ffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff)";

// Row 14 differs from the rows around it: the prompt is a bare question mark set straight into the
// shade, with no frame at either side. No typed digit appears, because the picture is that of the
// first wait.
constexpr const char* kPlainSound =
    R"(▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╔═══════════════════════╗▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║     Sound Toggle        ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╟───────────────────────╢░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║ <1>    Sound ON      ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║ <2>    Sound OFF     ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╟───────────────────────╢░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓ ? ▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╚═══════════════════════╝░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓░░░░░░░░░░░░░░░░░░░░░░░░░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓

)";

// Here the prompt on row 14 is worded and stands inside the frame, and the two choices begin
// directly at the left edge. These differences are why the cursor waits in another column than in
// the plain look.
constexpr const char* kColourSound =
    R"(▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╔═══════════════════════╗▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║     Sound Toggle      ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╟───────────────────────╢░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║<1>   Sound ON         ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║<2>   Sound OFF        ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╟───────────────────────╢░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║ Choose One:           ║░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓╚═══════════════════════╝░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓░░░░░░░░░░░░░░░░░░░░░░░░░░▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓
▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓

)";

// Column 80 keeps the light cyan of the clear that came before the colours were set.
constexpr const char* kColourSoundMap =
    R"(fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffb
ffffffffffffffffffffffffffffdddddddddddddddddddddddffffffffffffffffffffffffffffb
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffb
ffffffffffffffffffffffffffff5f5ffffffffffffffffffffffffffffffffffffffffffffffffb
ffffffffffffffffffffffffffff5f5ffffffffffffffffffffffffffffffffffffffffffffffffb
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffb
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffb
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffb
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffb)";

// ---- Main menu ----

TEST(MainMenu, PlainLookInTheColoursItFinds) {
  struct Case {
    AdapterType adapter;
    int fg, bg;
  };
  // CGA comes here on blue, in whatever foreground the screen before left.
  const Case cases[] = {
      {kNotSettled, 7, 0}, {kMonochrome, 7, 0}, {kCga, 11, 1}, {kCga, 13, 1}, {kCga, 15, 1}};
  for (const Case& c : cases) {
    Hub hub(c.adapter, c.fg, c.bg);
    hub.dev.type("1");
    EXPECT_EQ(showMainMenu(hub.program), 1);
    // A single snapshot means the menu waited once and took the digit at once, with no Enter to
    // confirm it.
    ASSERT_EQ(hub.dev.snapshots().size(), 1u);
    const auto& wait = hub.dev.last();
    EXPECT_EQ(screenText(wait.screen()), kPlainMenu) << c.adapter;
    // Passing the colours the hub was built with proves that the menu inherits them. On CGA this
    // gives light cyan, light magenta or white shade, depending on the screen before.
    EXPECT_TRUE(allCells(wait.screen(), c.fg, c.bg)) << "no colour call on adapter " << c.adapter;
    EXPECT_EQ(wait.cursor.row, 17);
    EXPECT_EQ(wait.cursor.col, 1);
  }
}

TEST(MainMenu, ColourLookOnTheGraphicsScreen) {
  // The results or a drill may leave any foreground; the menu sets white on blue itself.
  Hub hub(kEgaVga, 14, 1);
  hub.dev.type("2");
  EXPECT_EQ(showMainMenu(hub.program), 2);
  const auto& wait = hub.dev.last();
  EXPECT_EQ(wait.screen().mode(), ScreenMode::Graphics);
  EXPECT_EQ(screenText(wait.screen()), kColourMenu);
  // The map covers the rows with the boxes only; the two checks that follow take the plain rows
  // above them and the cleared rows at the bottom.
  EXPECT_EQ(colorText(wait.screen(), 3, 16), kColourMenuMap);
  const std::string white(80, 'f');
  EXPECT_EQ(colorText(wait.screen(), 1, 2), white + "\n" + white);
  EXPECT_EQ(colorText(wait.screen(), 24, 25), white + "\n" + white) << "cleared in white on blue";
  for (const Cell& cell : wait.screen().cells()) ASSERT_EQ(cell.bg, 1);
  EXPECT_EQ(wait.cursor.row, 17);
  EXPECT_EQ(wait.cursor.col, 1);
  EXPECT_EQ(hub.con.foreground(), 15);
}

TEST(MainMenu, OnlyTheKeysOneToSixChoose) {
  struct Case {
    std::vector<Key> keys;
    int choice;
    std::size_t keysLeft;
  };
  const auto key = [](char c) { return Key::character(c); };
  // The digits 0 and 7 lie just outside the accepted range on either side. The last entry is an
  // extended key whose code equals the character '3': it must be refused, because a menu that
  // looked at the code alone would take it for choice 3.
  const std::vector<Key> ignored = {key('0'),
                                    key('7'),
                                    key('8'),
                                    key('9'),
                                    key('a'),
                                    key('Z'),
                                    key(' '),
                                    Key::character(keys::kEnter),
                                    Key::character(keys::kEsc),
                                    key('-'),
                                    key('.'),
                                    Key::extended(keys::kUp),
                                    Key::extended(keys::kLeft),
                                    Key::extended(keys::kF1),
                                    Key::extended(keys::kF12),
                                    Key::extended('3')};
  // Puts all sixteen ignored keys in front of the one that counts, working on a copy so that the
  // shared list stays the same for the next case.
  auto after = [&](Key last) {
    std::vector<Key> all = ignored;
    all.push_back(last);
    return all;
  };
  // The third value is the number of keys that must still be queued on return. For 9, 1, 2 the
  // menu drops the 9, returns 1 and never reads the 2, so one key is left.
  const Case cases[] = {
      {{key('1')}, 1, 0},
      {{key('2')}, 2, 0},
      {{key('3')}, 3, 0},
      {{key('4')}, 4, 0},
      {{key('5')}, 5, 0},
      {{key('6')}, 6, 0},
      {after(key('5')), 5, 0},
      {after(key('6')), 6, 0},
      {{key('3'), key('4')}, 3, 1},  // typed ahead: the next key waits for the next screen
      {{key('9'), key('1'), key('2')}, 1, 1},
  };
  for (AdapterType adapter : {kCga, kEgaVga}) {
    for (const Case& c : cases) {
      Hub hub(adapter, 15, 1);
      for (const Key& pressed : c.keys) hub.dev.press(pressed);
      EXPECT_EQ(showMainMenu(hub.program), c.choice);
      EXPECT_EQ(hub.dev.keysLeft(), c.keysLeft);
      // An ignored key changes nothing: every wait shows the same picture, and nothing sounds.
      for (const auto& s : hub.dev.snapshots()) {
        // Cells and pixels are compared separately because on the graphics screen a stray mark
        // could change pixels while the text cells stay equal.
        ASSERT_EQ(s.screen().cells(), hub.dev.snapshots().front().screen().cells());
        ASSERT_EQ(s.screen().pixels(), hub.dev.snapshots().front().screen().pixels());
      }
      EXPECT_TRUE(hub.dev.tones().empty());
    }
  }
}

// ---- Sound toggle ----

TEST(SoundToggle, PlainLookOnMonochromeOnly) {
  Hub hub(kMonochrome, 7, 0);
  hub.dev.type("1\r");
  showSoundToggle(hub.program);
  // The first snapshot is taken before any of the typed entry is on the screen. Later ones may
  // show the digit after the prompt and would not match the picture.
  const auto& wait = hub.dev.snapshots().front();
  EXPECT_EQ(screenText(wait.screen()), kPlainSound);
  EXPECT_TRUE(allCells(wait.screen(), 7, 0)) << "no colour call";
  EXPECT_TRUE(wait.cursor.visible);
  EXPECT_EQ(wait.cursor.row, 14);
  EXPECT_EQ(wait.cursor.col, 44);
}

TEST(SoundToggle, ColourLookForEveryOtherAdapter) {
  for (AdapterType adapter : {kNotSettled, kCga, kEgaVga}) {
    // The screen is cleared in the colours it finds, then drawn in white on blue.
    Hub hub(adapter, 11, adapter == kNotSettled ? 0 : 1);
    hub.dev.type("2\r");
    showSoundToggle(hub.program);
    const auto& wait = hub.dev.snapshots().front();
    EXPECT_EQ(screenText(wait.screen()), kColourSound) << adapter;
    EXPECT_EQ(colorText(wait.screen(), 8, 16), kColourSoundMap) << adapter;
    EXPECT_EQ(wait.screen().cell(1, 1).bg, 1);
    // The drawing never reaches the bottom right corner, so that cell keeps the background of the
    // clear: 0 for the unsettled adapter, although cell (1, 1) is already blue. Setting the
    // colours before clearing would turn it to 1.
    EXPECT_EQ(wait.screen().cell(25, 80).bg, adapter == kNotSettled ? 0 : 1)
        << "the clear came first";
    EXPECT_EQ(wait.cursor.row, 14);
    EXPECT_EQ(wait.cursor.col, 42);
    // White on blue is still set on return, which is why the plain menu on CGA appears in white
    // after a visit here.
    EXPECT_EQ(hub.con.foreground(), 15);
    EXPECT_EQ(hub.con.background(), 1);
  }
}

TEST(SoundToggle, StoresTheNumberAsTyped) {
  struct Case {
    const char* typed;
    float setting;
  };
  // Any number is accepted, not just the two on offer: negative values, fractions and exponents
  // are stored as they are, so "1E1" gives 10. Blanks around the number are dropped, and Enter
  // alone stores 0. The fractions used have exact float values, which allows a plain equality
  // check.
  const Case cases[] = {
      {"1\r", 1},   {"2\r", 2},      {"7\r", 7},     {"0\r", 0},    {"\r", 0},
      {"-3\r", -3}, {"2.5\r", 2.5f}, {"  2  \r", 2}, {"1E1\r", 10},
  };
  for (AdapterType adapter : {kMonochrome, kCga}) {
    for (const Case& c : cases) {
      Hub hub(adapter, 3, 1);
      // No case expects 5, so a call that failed to store its number would be caught, including
      // the empty entry that has to replace the old value with 0.
      hub.program.soundSetting = 5;
      // The 6 follows the Enter that ends the entry, so reading even one key too many would empty
      // the queue.
      hub.dev.type(std::string(c.typed) + "6");
      showSoundToggle(hub.program);
      EXPECT_EQ(hub.program.soundSetting, c.setting) << "'" << c.typed << "'";
      EXPECT_EQ(hub.dev.keysLeft(), 1u) << "the menu's key is left for the menu";
    }
  }
}

TEST(SoundToggle, RefusedEntryIsAskedAgain) {
  Hub hub(kCga, 3, 1);
  hub.program.soundSetting = 1;
  // Two entries are refused for different reasons: "x" is not a number, and "1,2" gives two values
  // where one is asked for. Only the third, 2, is stored.
  hub.dev.type("x\r1,2\r2\r");
  showSoundToggle(hub.program);
  EXPECT_EQ(hub.program.soundSetting, 2);
  // Each refusal starts a new row, says so, and asks again from column 1 of the next.
  const ScreenBuffer& screen = hub.dev.last().screen();
  // Only the start of each row is compared, as long as the expected text, so whatever follows it
  // on the row does not matter.
  EXPECT_EQ(screenText(screen, 15, 15).substr(0, 15), "Redo from start");
  EXPECT_EQ(screenText(screen, 16, 16).substr(0, 4), " 1,2");
  EXPECT_EQ(screenText(screen, 17, 17).substr(0, 15), "Redo from start");
  EXPECT_EQ(screenText(screen, 18, 18).substr(0, 2), " 2");
}

}  // namespace
}  // namespace qa
