// The settings file that keeps the display adapter, and the screen chosen for it.
#pragma once

#include "state/program_state.h"

namespace qa {

constexpr const char* kSettingsFile = "ALGEBRA.CFG";

// Reads the stored adapter type; asks the adapter question when it is not 1, 2 or 3.
// A missing file or one without a number fails with code 53 or 62 for the failure trap.
void loadSettings(Program& program);
// Selects the screen and colours for the adapter type.
void applyAdapterType(Program& program);
void saveSettings(Program& program);

}  // namespace qa
