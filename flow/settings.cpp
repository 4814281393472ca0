#include "flow/settings.h"

#include <cmath>

#include "flow/locations.h"
#include "screens/screens.h"

namespace qa {

void loadSettings(Program& program) {
  Console& con = program.con;
  con.openInput(kSettingsFile, location::kOpenSettingsForReading);
  const float stored = con.readNumber(location::kReadSettings);
  con.close();
  const float whole = std::floor(stored);
  if (whole >= kMonochrome && whole <= kEgaVga) {
    program.adapterType = static_cast<AdapterType>(whole);
  } else {
    askAdapterType(program);
  }
}

void applyAdapterType(Program& program) {
  Console& con = program.con;
  con.setMonochromeMonitor(program.adapterType != kCga && program.adapterType != kEgaVga);
  switch (program.adapterType) {
    case kMonochrome:
      con.selectTextScreen();
      break;
    case kCga:
      con.selectTextScreen();
      con.color(3, 1);
      break;
    case kEgaVga:
      con.selectGraphicsScreen(location::kSelectScreen);
      con.color(15, 1);
      break;
    default:
      break;
  }
}

void saveSettings(Program& program) {
  Console& con = program.con;
  con.openOutput(kSettingsFile, location::kSaveSettingsOpen);
  con.writeNumber(static_cast<float>(program.adapterType), location::kSaveSettingsWrite);
  con.close();
}

}  // namespace qa
