// A run of problems of one kind: count, up to three tries a problem, feedback, the tally.
#pragma once

#include "state/program_state.h"

namespace qa {

// Returns true when the learner wants to practise again (back to the main menu).
bool runDrill(Program& program, DrillKind kind);

}  // namespace qa
