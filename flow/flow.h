// The program from start-up to its end.
#pragma once

#include <string>

#include "console/console.h"

namespace qa {

struct ProgramResult {
  int exitStatus = 0;
  // For an end through the failure trap: the report, which the front-end also writes to
  // standard error once it has restored the terminal or closed the window.
  std::string report;
  // The line the trap printed (its code and location), which the screen keeps: a front-end
  // whose screen goes when the program ends (the terminal's alternate screen) shows it again
  // before the report.
  std::string trapLine;
};

struct Program;

// Start-up: settings read or asked for, screen and colours chosen, tally cleared, screen
// cleared. Console failures leave it for the caller's trap.
void startUp(Program& program);

// Runs the whole program on this console; never throws for a console failure.
ProgramResult runProgram(Console& console);
// The same on program state that the caller can look at afterwards.
ProgramResult runProgram(Program& program);

}  // namespace qa
