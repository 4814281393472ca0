// Whole runs on every adapter: start-up, the sound switched on, a drill of each kind with right,
// late and missed answers, the results showing exactly those counts, the farewell and the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen_text.h"
#include "flow/flow.h"
#include "flow/settings.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

// Always the middle of the range, so each drill poses the same problem every time:
// 6 + 6, 15 - 2, 5 x 5 and 121 / 11.
constexpr float kMiddle = 0.5f;

// A table of cases reads in its fields' order; its padding costs nothing worth a harder read.
// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding)
struct DrillScript {
  char menuKey;
  const char* right;
  int firstTry;  // problems answered right at once; one more each on try 2 and 3, one missed
};

const DrillScript kDrills[] = {{'1', "12", 1}, {'2', "13", 2}, {'3', "5", 3}, {'4', "11", 4}};

std::string runScript() {
  std::string keys = "n\r";  // no instructions
  keys += "51\r";            // sound on
  for (const DrillScript& d : kDrills) {
    const std::string right = std::string(d.right) + "\r";
    keys += d.menuKey + std::to_string(d.firstTry + 3) + "\r";
    for (int i = 0; i < d.firstTry; ++i) keys += right;
    keys += "0\r" + right;
    keys += "0\r0\r" + right;
    keys += "0\r0\r0\r";
    keys += d.menuKey == '4' ? "n\r" : "y\r";
  }
  return keys + "\r";  // leaves the results
}

constexpr const char* kTextRows[] = {
    "     │  ADDITION        ║       1   │        1  │         1 │        1 │",
    "     │  SUBTRACTION     ║       2   │        1  │         1 │        1 │",
    "     │  MULTIPLICATION  ║       3   │        1  │         1 │        1 │",
    "     │  DIVISON         ║       4   │        1  │         1 │        1 │",
};
constexpr const char* kGraphicRows[] = {
    "        ADDITION                1            1            1          1",
    "        SUBTRACTION             2            1            1          1",
    "        MULTIPLICATION          3            1            1          1",
    "        DIVISON                 4            1            1          1",
};

TEST(WholeRunThroughDrills, EveryAdapter) {
  for (AdapterType adapter : {kMonochrome, kCga, kEgaVga}) {
    SCOPED_TRACE(adapter);
    ScriptedRun run({kMiddle});
    ScriptedDevice& dev = run.dev;
    run.files.files[kSettingsFile] =
        Console::formatNumber(static_cast<float>(adapter.number())) + "\r\n";
    dev.type(runScript());
    const ProgramResult result = runProgram(run.con);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(dev.keysLeft(), 0u);

    const ScreenBuffer* results = nullptr;
    for (const auto& shot : dev.snapshots()) {
      if (screenText(shot.screen(), 18, 18) == "         Press the <Enter/Return> key....") {
        results = &shot.screen();
      }
    }
    ASSERT_NE(results, nullptr);
    for (int k = 0; k < 4; ++k) {
      const int row = 10 + 2 * k;
      EXPECT_EQ(screenText(*results, row, row),
                adapter == kEgaVga ? kGraphicRows[k] : kTextRows[k]);
    }
    EXPECT_EQ(results->mode(), adapter == kEgaVga ? ScreenMode::Graphics : ScreenMode::Text);

    // Sound on: every right answer plays its drill's tune (4, 3, 1 and 4 tones) and every
    // wrong answer but the third buzzes once.
    EXPECT_EQ(dev.tones().size(), 3u * 4 + 4u * 3 + 5u * 1 + 6u * 4 + 4u * 5);

    // The farewell ends on the cleared text screen.
    EXPECT_EQ(run.con.screen().mode(), ScreenMode::Text);
    EXPECT_EQ(screenText(run.con.screen()), std::string(kRows - 1, '\n'));
  }
}

// The program goes on while a tune plays, so a tune takes no time of the run: the same whole
// run lasts, to the microsecond on the virtual clock, what it lasted when each tone went to the
// device on its own (the graphic title pauses for a shorter time than the text one).
TEST(WholeRunThroughDrills, TunesTakeNoTimeOfTheRun) {
  struct TimeCase {
    AdapterType adapter;
    std::int64_t runMicros;
  };
  const TimeCase cases[] = {{kMonochrome, 57'500'000}, {kCga, 57'500'000}, {kEgaVga, 56'500'000}};
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.adapter);
    ScriptedRun run({kMiddle});
    run.files.files[kSettingsFile] =
        Console::formatNumber(static_cast<float>(c.adapter.number())) + "\r\n";
    run.dev.type(runScript());
    runProgram(run.con);
    EXPECT_EQ(run.dev.nowMicros(), c.runMicros);
    // Each right answer's tune and each buzz reaches the device whole, once.
    EXPECT_EQ(run.dev.tunes().size(), 3u + 4u + 5u + 6u + 4u * 5);
  }
}

}  // namespace
}  // namespace qa
