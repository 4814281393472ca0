/*
 * Drives showInstructions on consoles prepared for different adapters and compares the question
 * and the instructions page with exact pictures. Keys are queued first, the function is called
 * once, and the snapshots taken at its waits are read afterwards: the first shows the question,
 * later ones the page if it was not declined. The colour and plain looks differ in wording, layout
 * and cursor column, so each has its own expectations. Keys left in the queue show that the screen
 * takes no more than its own input.
 */
#include <gtest/gtest.h>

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

struct Instructions : ::testing::Test, ScriptedRun {
  // The first picture the learner saw with the instructions on it.
  const ScriptedDevice::Snapshot* instructionsShown() const {
    // The result is null when no snapshot shows the heading, so callers assert on it before
    // reading the screen.
    return firstShowing("*** Instructions ***");
  }
};

// Builds part of a colour row, in which each cell's foreground is one hexadecimal digit: 'a' is 10
// and 'f' is 15, so run(3, 'f') gives "fff".
std::string run(int count, char color) { return std::string(count, color); }

// ---- The question ----

TEST_F(Instructions, ColourQuestionWaitsBehindTheBracket) {
  for (AdapterType adapter : {kCga, kEgaVga}) {
    ScriptedRun rig;
    rig.startAs(adapter);
    rig.dev.type("n\r");
    showInstructions(rig.program);
    const auto& wait = rig.dev.snapshots().front();
    // Eleven line breaks put the question on row 12, and the thirteen after it complete the 25
    // rows, so stray text anywhere else fails the comparison.
    EXPECT_EQ(
        screenText(wait.screen()),
        std::string(11, '\n') + "   Would you like Instructions[Y/N]?" + std::string(13, '\n'));
    EXPECT_TRUE(wait.cursor.visible);
    EXPECT_EQ(wait.cursor.row, 12);
    // Three margin cells, 27 for the words, five for the bracket, then the question mark and a
    // blank fill 37 columns, which leaves the cursor in column 38.
    EXPECT_EQ(wait.cursor.col, 38);
    // Cells that the question does not print on keep the foreground the console started with: cyan
    // on CGA, white on the graphics screen.
    const char rest = adapter == kCga ? '3' : 'f';
    EXPECT_EQ(colorText(wait.screen(), 12, 12),
              run(3, rest) + run(27, 'a') + "b757b" + "bb" + run(43, rest));
  }
}

TEST_F(Instructions, PlainQuestionHasSmallIAndASpaceBeforeTheBracket) {
  startAs(kMonochrome);
  dev.type("n\r");
  showInstructions(program);
  const auto& wait = dev.snapshots().front();
  EXPECT_EQ(screenText(wait.screen(), 12, 12), "   Would you like instructions [Y/N]?");
  EXPECT_EQ(wait.cursor.col, 39);
  for (const Cell& cell : wait.screen().cells()) ASSERT_EQ(cell.fg, 7) << "no colour call";
}

TEST_F(Instructions, OnlyNOrSmallNDeclines) {
  struct Case {
    const char* answer;
    bool shown;
  };
  // Surrounding blanks are dropped, but what remains must be the single letter: "  n  " declines,
  // while "no" and "nn" bring up the instructions just as an empty answer does.
  const Case cases[] = {
      {"N", false}, {"n", false}, {"  n  ", false}, {"Y", true}, {"y", true},
      {"no", true}, {"No", true}, {"x", true},      {"", true},  {"nn", true},
  };
  for (AdapterType adapter : {kNotSettled, kMonochrome, kCga, kEgaVga}) {
    for (const Case& c : cases) {
      AfterScreen rig(adapter);
      rig.dev.type(std::string(c.answer) + "\r");
      if (c.shown) rig.dev.type("\r");
      // The main menu's key: it must be left for the menu.
      rig.dev.type("4");
      showInstructions(rig.program);
      EXPECT_EQ(rig.dev.keysLeft(), 1u) << adapter << " '" << c.answer << "'";
      // The 4 is never read, so the last snapshot is the final wait of showInstructions itself:
      // the question if declined, the instructions otherwise.
      const bool sawInstructions =
          screenText(rig.dev.last().screen(), 1, 1).find("Instructions ***") != std::string::npos;
      EXPECT_EQ(sawInstructions, c.shown) << adapter << " '" << c.answer << "'";
    }
  }
}

// ---- The instructions screen ----

TEST_F(Instructions, ColourScreenGoldenPicture) {
  startAs(kCga);
  dev.type("y\r\r");
  showInstructions(program);
  const auto* shown = instructionsShown();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(screenText(shown->screen()), R"(                        *** Instructions ***

<1>Select the type of problems. There are four from the main menu.

<2>Choose the number of problems you want to do.

<3>Return to the main menu for another selection or to end the tutorial.


PRESS THE ENTER KEY FOR THE MAIN MENU.














)");
  // Stars, digits and texts in their colours; the rest was cleared in the question's light cyan.
  EXPECT_EQ(colorText(shown->screen(), 1, 10),
            R"(bbbbbbbbbbbbbbbbbbbbbbbba537777777777777735abbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
5b5fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
5b5fffffffffffffffffffffffffffffffffffffffffffffbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
5b5fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
ddddddddddddddddddddddddddddddddddddddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb)");
  // The closing line's light magenta stays set on return. The plain menu on CGA makes no colour
  // call, so it is drawn in this colour next.
  EXPECT_EQ(con.foreground(), 13);
  EXPECT_EQ(con.background(), 1);
}

TEST_F(Instructions, PlainScreenGoldenPicture) {
  startAs(kMonochrome);
  dev.type("\r\r");
  showInstructions(program);
  const auto* shown = instructionsShown();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(screenText(shown->screen()), R"(                        *** Instructions ***

1. Select the type of problems. There are four from the main menu..

2. Choose the number of problems you want to do.

3. Return to the Main Menu for another selection or to end the tutorial.







PRESS THE ENTER KEY FOR THE MAIN MENU.









)");
  for (const Cell& cell : shown->screen().cells()) ASSERT_EQ(cell.fg, 7) << "no colour call";
}

TEST_F(Instructions, EveryKeyButEnterIsIgnored) {
  for (AdapterType adapter : {kMonochrome, kEgaVga}) {
    AfterScreen rig(adapter, adapter == kEgaVga ? 15 : 7, adapter == kEgaVga ? 1 : 0);
    rig.dev.type("y\r");
    // Nine keys that must not end the wait, among them the menu's own 1 and 6. The line feed is a
    // different character from the carriage return that counts as Enter.
    for (const Key& key :
         {Key::character('a'), Key::character(' '), Key::character('1'), Key::character('6'),
          Key::character(keys::kEsc), Key::character(keys::kBackspace), Key::extended(keys::kUp),
          Key::extended(keys::kF1), Key::character('\n')}) {
      rig.dev.press(key);
    }
    rig.dev.type("\r5");
    showInstructions(rig.program);
    EXPECT_EQ(rig.dev.keysLeft(), 1u) << "the first Enter ends the wait, the key after it stays";
    // Each ignored key was one more wait on the same picture.
    std::size_t waits = 0;
    const ScreenBuffer& first = rig.dev.last().screen();
    for (const auto& s : rig.dev.snapshots()) {
      if (screenText(s.screen(), 1, 1).find("Instructions ***") == std::string::npos) continue;
      ++waits;
      EXPECT_EQ(s.screen().cells(), first.cells());
      EXPECT_EQ(s.screen().pixels(), first.pixels());
    }
    // Nine ignored keys and the Enter that ends the wait make ten snapshots; those of the question
    // were skipped above.
    EXPECT_EQ(waits, 10u) << adapter;
  }
}

}  // namespace
}  // namespace qa
