#include "flow/flow.h"

#include <utility>

#include "console/screen_text.h"
#include "drills/drill.h"
#include "flow/failure_trap.h"
#include "flow/settings.h"
#include "results/results.h"
#include "screens/screens.h"
#include "state/program_state.h"

namespace qa {

namespace {

// A settings file that keeps failing to read after it was repaired is not repaired forever.
constexpr int kMaxSettingsRepairs = 2;

}  // namespace

void startUp(Program& program) {
  Console& con = program.con;
  con.hideKeyLine();
  con.seedRandomFromTime();
  program.settingsDirty = false;
  con.removeSaveLeftovers(kSettingsFile);
  // A first run finds no file: that failure comes back rather than thrown, since a thrown one
  // costs the page a good part of its start.
  for (int repairs = 0;; ++repairs) {
    std::optional<ConsoleFailure> failure;
    try {
      failure = loadSettings(program);
    } catch (const ConsoleFailure& thrown) {
      failure = thrown;
    }
    if (!failure) break;
    if (repairs >= kMaxSettingsRepairs || !repairSettings(program, *failure)) throw *failure;
  }
  applyAdapterType(program);
  if (program.settingsDirty) saveSettings(program);
  program.tally.clear();
  con.cls();
}

namespace {

// The main menu and everything it leads to, until the learner asks for the results.
void practise(Program& program) {
  for (;;) {
    const int choice = showMainMenu(program);
    if (choice >= 1 && choice <= 4) {
      if (!runDrill(program, static_cast<DrillKind>(choice))) return;
    } else if (choice == 5) {
      showSoundToggle(program);
    } else if (choice == 6) {
      return;
    }
  }
}

}  // namespace

ProgramResult runProgram(Console& console) {
  Program program(console);
  return runProgram(program);
}

ProgramResult runProgram(Program& program) {
  Console& console = program.con;
  try {
    startUp(program);
    showTitle(program);
    showInstructions(program);
    practise(program);
    showResults(program);
    showFarewell(program);
    return {0, {}, {}};
  } catch (const ConsoleFailure& failure) {
    std::string report = reportFailure(program, failure);
    // The trap's line end left the cursor on the row below it.
    const int trapRow = console.row() - 1;
    return {1, std::move(report), screenText(console.screen(), trapRow, trapRow)};
  } catch (const UntrappedFailure& failure) {
    console.printLine(failure.what());
    console.present();
    return {1, failure.what(), {}};
  }
}

}  // namespace qa
