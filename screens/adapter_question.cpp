// The first run's question: which display adapter the learner has.
#include "screens/screens.h"

namespace qa {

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
  program.settingsDirty = true;
  con.locate(10, 15);
  con.printLine("Please press the corresponding key for your setup.");
  // A wrong key is passed over in silence; the screen stays as it is.
  for (;;) {
    const AdapterType chosen = AdapterType::fromNumber(Console::numberValue(con.waitKey().text()));
    if (chosen.settled()) {
      program.adapterType = chosen;
      return;
    }
  }
}

}  // namespace qa
