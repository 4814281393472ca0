// The screens a learner meets outside the drills and the results.
#pragma once

#include "state/program_state.h"

namespace qa {

// Asks which display adapter the learner has, until one of the keys 1 to 3 is pressed.
void askAdapterType(Program& program);
// The framed program name, held for a pause.
void showTitle(Program& program);
// The instructions question and, unless it is declined, the instructions.
void showInstructions(Program& program);
// Draws the main menu and returns the key chosen, 1 to 6.
int showMainMenu(Program& program);
// Reads a number into the sound setting.
void showSoundToggle(Program& program);
// The farewell box, its pause, and the cleared text screen the program ends on.
void showFarewell(Program& program);

// 23 rows of 79 shade characters from row 1, column 1: the background of the framed screens.
void fillShade(Console& con);

}  // namespace qa
