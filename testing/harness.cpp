/*
 * Sets up the console that scripted tests run on, puts it into a known adapter state, and searches
 * the pictures its device recorded. Both constructors create the random source first, because the
 * console is built from it. startAs goes through the program's own set-up, while AfterScreen picks
 * the screen and colours directly.
 */
#include "testing/harness.h"

#include "flow/settings.h"

namespace qa {

ScriptedRun::ScriptedRun()
    : random(std::make_unique<MersenneRandom>()), con(dev, files, *random), program(con) {}

ScriptedRun::ScriptedRun(std::vector<float> fractions)
    : random(std::make_unique<FixedRandom>(std::move(fractions))),
      con(dev, files, *random),
      program(con) {}

void ScriptedRun::startAs(AdapterType adapter) {
  program.adapterType = adapter;
  applyAdapterType(program);
  con.cls();
}

AfterScreen::AfterScreen(AdapterType adapter, int fg, int bg) {
  program.adapterType = adapter;
  if (adapter == kEgaVga) con.selectGraphicsScreen(0);
  // The colours come before the clear, which paints the screen in the background set here.
  con.color(fg, bg);
  con.cls();
}

DrillRig::DrillRig(AdapterType adapter, std::vector<float> fractions, float sound)
    : ScriptedRun(std::move(fractions)) {
  program.soundSetting = sound;
  startAs(adapter);
}

const ScriptedDevice::Snapshot* ScriptedRun::firstShowing(std::string_view needle) const {
  for (const auto& shot : dev.snapshots()) {
    if (screenText(shot.screen()).find(needle) != std::string::npos) return &shot;
  }
  return nullptr;
}

std::vector<ScreenBuffer> pauseScreens(const ScriptedDevice& dev) {
  std::vector<ScreenBuffer> screens;
  const auto& shots = dev.snapshots();
  // Written as i + 1 < size so that an empty list ends the loop at once; size - 1 would wrap
  // round. The last picture has no successor and is left out.
  for (std::size_t i = 0; i + 1 < shots.size(); ++i) {
    if (shots[i + 1].atMicros != shots[i].atMicros) screens.push_back(shots[i].screen());
  }
  return screens;
}

}  // namespace qa
