/*
 * Turns a console failure into a rewritten settings file that start-up can read again, or into the
 * closing report on screen and as text.
 */
#include "flow/failure_trap.h"

#include "flow/locations.h"
#include "flow/settings.h"

namespace qa {

bool repairSettings(Program& program, const ConsoleFailure& failure) {
  if (failure.code != failure::kFileNotFound && failure.code != failure::kInputPastEnd) {
    return false;
  }
  Console& con = program.con;
  program.adapterType = kNotSettled;
  // A failed read can leave the file open, since loadSettings closes it only once the number is
  // in; it is closed here before being opened for writing.
  if (con.fileOpen()) con.close();
  try {
    con.openOutput(kSettingsFile, location::kRepairSettingsOpen);
    con.writeNumber(0, location::kRepairSettingsWrite);
    con.close();
  } catch (const ConsoleFailure& again) {
    con.close();
    // A separate type, so runProgram prints this sentence instead of a code and location.
    throw UntrappedFailure(std::string(kSettingsFile) +
                           " could not be written: " + failureText(again.code) + ".");
  }
  return true;
}

std::string reportFailure(Program& program, const ConsoleFailure& failure) {
  Console& con = program.con;
  if (con.fileOpen()) con.close();
  con.printNumberZone(static_cast<float>(failure.code));
  con.printNumberLine(static_cast<float>(failure.location));
  con.present();
  return "Quarvelin Algebra stopped: failure " + std::to_string(failure.code) + " (" +
         failureText(failure.code) + ") at location " + std::to_string(failure.location) + ".";
}

}  // namespace qa
