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

const ScriptedDevice::Snapshot* ScriptedRun::firstShowing(std::string_view needle) const {
  for (const auto& shot : dev.snapshots()) {
    if (screenText(shot.screen()).find(needle) != std::string::npos) return &shot;
  }
  return nullptr;
}

}  // namespace qa
