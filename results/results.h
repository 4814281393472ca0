// The results table of the tally, shown once before the farewell.
#pragma once

#include "state/program_state.h"

namespace qa {

// Draws the text or graphic table, the counts and the prompt, and waits for Enter.
void showResults(Program& program);

void drawTextResultGrid(Program& program);
void drawGraphicResultGrid(Program& program);
void writeResultLabels(Program& program);
void writeResultCounts(Program& program);

}  // namespace qa
