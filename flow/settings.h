// The settings file that keeps the display adapter, and the screen chosen for it.
#pragma once

#include <optional>

#include "console/failure.h"
#include "state/program_state.h"

namespace qa {

constexpr const char* kSettingsFile = "ALGEBRA.CFG";

// Reads the stored adapter type; asks the adapter question when it is not 1, 2 or 3.
// A file that cannot be opened (code 53 when it is missing, as on the first run) is handed
// back for the failure trap; one without a number fails with code 62.
std::optional<ConsoleFailure> loadSettings(Program& program);
// Selects the screen and colours for the adapter type.
void applyAdapterType(Program& program);
void saveSettings(Program& program);

}  // namespace qa
