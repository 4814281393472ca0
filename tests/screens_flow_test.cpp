/*
 * Plays whole sessions of the program against a scripted device and checks what the learner saw
 * and what state was left behind. WholeRun stores the adapter, queues the keys and runs the
 * program to its end inside its constructor, so a test body only inspects finished results:
 * snapshots, the final console and the program state. Each key string has to answer the waits in
 * order: the instructions question, an Enter if the instructions appear, any sound visits, then 6
 * and a last Enter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_text.h"
#include "flow/flow.h"
#include "state/program_state.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

// A whole run from start-up to the end, with the adapter already stored and every key typed
// before the program starts, as a quick learner would type ahead.
struct WholeRun : ScriptedRun {
  ProgramResult result;

  // The adapter file and the keys must both be in place before runProgram, because nothing can be
  // added once it is running; it returns only when the session is over.
  WholeRun(AdapterType adapter, const std::string& keys) {
    files.files["ALGEBRA.CFG"] =
        Console::formatNumber(static_cast<float>(adapter.number())) + "\r\n";
    dev.type(keys);
    result = runProgram(program);
  }

  // The two looks of the menu are told apart by the spelling of the name on row 4, so this search
  // text has to match the plain picture letter for letter.
  static bool isPlainMenu(const ScreenBuffer& screen) {
    return screenText(screen, 4, 4).find("Quarvelene") != std::string::npos;
  }
  static bool isMenu(const ScreenBuffer& screen) {
    return isPlainMenu(screen) || screenText(screen, 4, 4).find("Quarveline") != std::string::npos;
  }
  // The foreground of the plain menu's shade on each visit.
  std::vector<int> plainMenuColours() const {
    std::vector<int> colours;
    bool inMenu = false;
    for (const auto& s : dev.snapshots()) {
      // Only the step from another screen to the menu counts as a visit. Several waits on one
      // menu, as after an ignored key, therefore add a single colour.
      const bool menu = isPlainMenu(s.screen());
      if (menu && !inMenu) colours.push_back(s.screen().cell(1, 1).fg);
      inMenu = menu;
    }
    return colours;
  }
  bool sawInstructions() const {
    for (const auto& s : dev.snapshots()) {
      if (screenText(s.screen(), 1, 1).find("Instructions ***") != std::string::npos) return true;
    }
    return false;
  }
};

TEST(ScreensFlow, EveryRunEndsOnAClearTextScreen) {
  struct Case {
    AdapterType adapter;
    const char* keys;
  };
  const Case cases[] = {
      {kMonochrome, "n\r6\r"},       {kCga, "n\r6\r"},      {kEgaVga, "n\r6\r"},
      {kMonochrome, "y\rx\r5\r6\r"}, {kCga, "\r\r52\r6\r"}, {kEgaVga, "Y\r\r51\r6\r"},
  };
  for (const Case& c : cases) {
    WholeRun run(c.adapter, c.keys);
    EXPECT_EQ(run.result.exitStatus, 0) << c.adapter << " " << c.keys;
    // The menu returns on 6 without waiting for Enter, so an empty queue shows that the Enter
    // after it was consumed by the ending.
    EXPECT_EQ(run.dev.keysLeft(), 0u) << c.adapter << " " << c.keys;
    EXPECT_EQ(run.con.screen().mode(), ScreenMode::Text);
    EXPECT_EQ(screenText(run.con.screen()), std::string(24, '\n'));
    // The farewell box was the last thing the learner saw before the end.
    EXPECT_NE(screenText(run.dev.last().screen(), 11, 11).find("Thank-You for using"),
              std::string::npos);
  }
}

TEST(ScreensFlow, InstructionsAnswersTypedDuringTheTitle) {
  struct Case {
    const char* answer;
    bool shown;
  };
  const Case cases[] = {{"N", false}, {"n", false}, {"Y", true}, {"no", true}, {"", true}};
  for (AdapterType adapter : {kMonochrome, kCga, kEgaVga}) {
    for (const Case& c : cases) {
      // The extra Enter closes the instructions. Without it their wait would ignore the 6 and take
      // the final Enter as its own, leaving the menu with no key.
      WholeRun run(adapter, std::string(c.answer) + "\r" + (c.shown ? "\r" : "") + "6\r");
      EXPECT_EQ(run.result.exitStatus, 0);
      EXPECT_EQ(run.sawInstructions(), c.shown) << adapter << " '" << c.answer << "'";
    }
  }
}

TEST(ScreensFlow, PlainMenuOnCgaWearsTheColoursTheScreenBeforeLeft) {
  struct Case {
    const char* keys;
    std::vector<int> colours;
  };
  const Case cases[] = {
      // light cyan after the declined question, white after the sound screen
      {"n\r"
       "5"
       "1\r"
       "6\r",
       {11, 15}},
      // light magenta after the instructions' closing line
      {"y\r\r"
       "5"
       "2\r"
       "5"
       "\r"
       "6\r",
       {13, 15, 15}},
  };
  for (const Case& c : cases) {
    WholeRun run(kCga, c.keys);
    EXPECT_EQ(run.plainMenuColours(), c.colours) << c.keys;
    for (const auto& s : run.dev.snapshots()) {
      if (WholeRun::isPlainMenu(s.screen())) {
        ASSERT_EQ(s.screen().cell(12, 40).bg, 1);
      }
    }
  }
}

TEST(ScreensFlow, SoundSettingKeepsTheLastNumberTyped) {
  struct Case {
    const char* keys;
    float setting;
  };
  const Case cases[] = {
      {"n\r6\r", 0},  // never visited
      {"n\r52\r6\r", 2},
      {"n\r51\r57\r6\r", 7},
      {"n\r52\r5\r6\r", 0},    // Enter alone gives 0
      {"n\r5x\r-1\r6\r", -1},  // refused, then kept unchecked
      {"n\r5"
       "2\r"
       "9"
       "5"
       "1.5\r6\r",
       1.5f},  // 9 ignored on the menu
  };
  for (AdapterType adapter : {kMonochrome, kEgaVga}) {
    for (const Case& c : cases) {
      WholeRun run(adapter, c.keys);
      EXPECT_EQ(run.result.exitStatus, 0);
      EXPECT_EQ(run.program.soundSetting, c.setting) << adapter << " " << c.keys;
    }
  }
}

TEST(ScreensFlow, MenuIsDrawnAnewOnEveryVisit) {
  WholeRun run(kEgaVga,
               "n\r"
               "53\r"
               "5\r"
               "6\r");
  std::vector<const ScreenBuffer*> visits;
  // Every snapshot of a menu is collected here, not every visit, so the count of three also shows
  // that each visit waited just once: before 5, before the second 5 and before 6.
  for (const auto& s : run.dev.snapshots()) {
    if (WholeRun::isMenu(s.screen())) visits.push_back(&s.screen());
  }
  ASSERT_EQ(visits.size(), 3u);
  EXPECT_EQ(visits[1]->cells(), visits[0]->cells());
  EXPECT_EQ(visits[2]->cells(), visits[0]->cells());
  EXPECT_EQ(visits[2]->pixels(), visits[0]->pixels());
}

}  // namespace
}  // namespace qa
