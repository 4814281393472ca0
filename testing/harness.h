// The one rig for scripted runs: a console on a scripted device, memory files and a random
// source, with the program's state on it. A test starts it up as an adapter type through the
// program's own set-up, types keys, runs a screen and reads the screen back as text.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/random_source.h"
#include "console/screen_text.h"
#include "state/program_state.h"
#include "testing/fixed_random.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {

// Tests name an adapter by its number, as the settings file does.
inline std::ostream& operator<<(std::ostream& out, AdapterType adapter) {
  return out << adapter.number();
}

struct ScriptedRun {
  // Problems drawn from a random source seeded as the program seeds it.
  ScriptedRun();
  // Problems drawn from these fractions in turn, so a test fixes them.
  explicit ScriptedRun(std::vector<float> fractions);
  ScriptedRun(const ScriptedRun&) = delete;
  ScriptedRun& operator=(const ScriptedRun&) = delete;

  std::unique_ptr<RandomSource> random;
  ScriptedDevice dev;
  MemoryFiles files;
  Console con;
  Program program;

  // The console as start-up leaves it for `adapter`: its screen and colours chosen, cleared.
  void startAs(AdapterType adapter);
  // Each character is one key.
  void type(const std::string& keys) { dev.type(keys); }

  const ScreenBuffer& screen() const { return con.screen(); }
  // Rows `first` to `last` of the screen now, as the learner reads them.
  std::string text(int first = 1, int last = kRows) const {
    return screenText(con.screen(), first, last);
  }
  // The first picture the learner saw that held `needle`, or none.
  const ScriptedDevice::Snapshot* firstShowing(std::string_view needle) const;
  bool everShowed(std::string_view needle) const { return firstShowing(needle) != nullptr; }
};

// A scripted run on the console as the screen before left it for `adapter`: that adapter's
// screen (the graphics one for EGA/VGA) in these colours, cleared. Whatever else the screen
// before left on it is the test's to write.
struct AfterScreen : ScriptedRun {
  explicit AfterScreen(AdapterType adapter, int fg = 7, int bg = 0);
};

// A drill's run: problems from these fractions, on the console as start-up leaves it for
// `adapter`, with this sound setting.
struct DrillRig : ScriptedRun {
  DrillRig(AdapterType adapter, std::vector<float> fractions, float sound = 0);
};

// The screen at every pause: the last picture before the clock moves on.
std::vector<ScreenBuffer> pauseScreens(const ScriptedDevice& dev);

// A golden picture written as a raw string literal that starts with a line end after R"(, so
// its rows line up in the source.
inline std::string golden(const char* text) { return std::string(text).substr(1); }

}  // namespace qa
