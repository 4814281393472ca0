/*
 * Carries the adapter choice between the settings file, the program state and the screen. Loading
 * turns to the menu when the stored number is out of range. Applying and saving use whatever
 * `adapterType` holds, so a load or a menu answer has to come first.
 */
#include "core/settings.h"

#include <cmath>

#include "core/locations.h"

namespace qa {

void loadSettings(Program& program) {
  Console& con = program.con;
  // A failed open or read throws past the menu below and leaves `adapterType` as it was.
  con.openInput(kSettingsFile, location::kOpenSettingsForReading);
  const float stored = con.readNumber(location::kReadSettings);
  con.close();
  // Rounding down comes before the range check, so a stored 2.7 counts as 2.
  const float whole = std::floor(stored);
  if (whole >= kMonochrome && whole <= kEgaVga) {
    program.adapterType = static_cast<AdapterType>(whole);
  } else {
    askAdapterType(program);
  }
}

void askAdapterType(Program& program) {
  Console& con = program.con;
  con.cls();
  con.locate(3, 25);
  con.printLine("Choose the type of adapter you are using");
  con.locate(5, 20);
  con.printLine("1.) Monochrome");
  con.locate(6, 20);
  con.printLine("2.) CGA");
  con.locate(7, 20);
  con.printLine("3.) EGA/VGA");
  // Only marks the change; `saveSettings` does the writing.
  program.settingsDirty = true;
  con.locate(10, 15);
  con.printLine("Please press the corresponding key for your setup.");
  // A wrong key is passed over in silence; the screen stays as it is.
  for (;;) {
    const float choice = Console::numberValue(con.waitKey());
    if (choice == 1 || choice == 2 || choice == 3) {
      program.adapterType = static_cast<AdapterType>(choice);
      return;
    }
  }
}

void applyAdapterType(Program& program) {
  Console& con = program.con;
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
    // Any other value leaves screen mode and colours alone.
    default:
      break;
  }
}

void saveSettings(Program& program) {
  Console& con = program.con;
  // Opening only checks that the name can be written; the old record stands until `writeNumber`
  // replaces it.
  con.openOutput(kSettingsFile, location::kSaveSettingsOpen);
  con.writeNumber(static_cast<float>(program.adapterType), location::kSaveSettingsWrite);
  con.close();
}

}  // namespace qa
