/*
 * Carries the adapter type between the settings file and the screen: loading settles it from the
 * file or by asking, applying turns it into a screen and colours, and saving writes its number
 * back.
 */
#include "flow/settings.h"

#include <cmath>

#include "flow/locations.h"
#include "screens/screens.h"

namespace qa {

std::optional<ConsoleFailure> loadSettings(Program& program) {
  Console& con = program.con;
  if (std::optional<ConsoleFailure> failure =
          con.tryOpenInput(kSettingsFile, location::kOpenSettingsForReading)) {
    return failure;
  }
  // Unlike the open above, a failure here is thrown; startUp takes both.
  const float stored = con.readNumber(location::kReadSettings);
  con.close();
  // Rounding down comes first, so a stored 2.9 counts as 2, while 0.5 becomes 0 and leads to the
  // question.
  program.adapterType = AdapterType::fromNumber(std::floor(stored));
  if (!program.adapterType.settled()) askAdapterType(program);
  return std::nullopt;
}

void applyAdapterType(Program& program) {
  Console& con = program.con;
  const AdapterType adapter = program.adapterType;
  con.setMonochromeMonitor(!adapter.colour());
  if (adapter.graphics()) {
    con.selectGraphicsScreen(location::kSelectScreen);
    con.color(15, 1);
  } else if (adapter.colourText()) {
    con.selectTextScreen();
    con.color(3, 1);
  } else if (adapter.monochrome()) {
    con.selectTextScreen();
  }
}

void saveSettings(Program& program) {
  Console& con = program.con;
  con.openOutput(kSettingsFile, location::kSaveSettingsOpen);
  con.writeNumber(static_cast<float>(program.adapterType.number()), location::kSaveSettingsWrite);
  con.close();
}

}  // namespace qa
