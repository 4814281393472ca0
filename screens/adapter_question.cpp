// The first run's question: which display adapter the learner has.
#include <string>

#include "screens/screens.h"

namespace qa {

namespace {

struct Adapter {
  int row;
  const char* key;
  const char* name;
};
constexpr Adapter kAdapters[] = {{5, "1", "Monochrome"}, {6, "2", "CGA"}, {7, "3", "EGA/VGA"}};

}  // namespace

void askAdapterType(Program& program) {
  Console& con = program.con;
  static constexpr const char* kQuestion = "Choose the type of adapter you are using";
  static constexpr const char* kPress = "Please press the corresponding key for your setup.";
  con.cls();
  con.locate(3, 25);
  con.printLine(kQuestion);
  SpokenMenu menu{kQuestion, {}};
  for (const Adapter& adapter : kAdapters) {
    con.locate(adapter.row, 20);
    const std::string row = std::string(adapter.key) + ".) " + adapter.name;
    con.printLine(row);
    menu.choices.push_back({adapter.key, row});
  }
  program.settingsDirty = true;
  con.locate(10, 15);
  con.printLine(kPress);
  con.say(menu);
  con.say(SpokenQuestion{kPress, Awaits::Choice, {"1", "2", "3"}});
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
