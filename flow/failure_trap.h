// The one place where console failures end up.
#pragma once

#include <stdexcept>
#include <string>

#include "state/program_state.h"

namespace qa {

// A failure met while the trap was still repairing the settings file: it is not trapped
// again, and the program ends with the console's own sentence.
struct UntrappedFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Code 53 or 62 while the settings are read: writes a settings file holding 0, so the next
// read leads to the adapter question. Returns false for every other failure.
bool repairSettings(Program& program, const ConsoleFailure& failure);

// Prints the code, spaces to the next print zone and the location at the cursor; returns the
// report for standard error.
std::string reportFailure(Program& program, const ConsoleFailure& failure);

}  // namespace qa
