// Line entry: the echoed, edited line a learner types, and the "Redo from start" rule.
#include <vector>

#include "console/console.h"
#include "console/number_text.h"

namespace qa {

std::string Console::readLine() {
  struct Echo {
    int row;
    int col;
    long scrolls;
  };
  std::string line;
  std::vector<Echo> echoes;
  cursorVisible_ = true;
  for (;;) {
    present();
    std::optional<Key> key = device_.readKey(-1);
    if (!key || key->isExtended()) continue;  // keys without a character are ignored while typing
    const unsigned char c = key->code();
    if (c == static_cast<unsigned char>(keys::kEnter)) break;
    if (c == static_cast<unsigned char>(keys::kBackspace)) {
      if (line.empty()) continue;
      const Echo e = echoes.back();
      echoes.pop_back();
      device_.echo(SpokenKey{line.back(), true});
      line.pop_back();
      // Rows written before a scroll have moved up with it.
      const int row = e.row - static_cast<int>(scrolls_ - e.scrolls);
      if (row >= 1) {
        screen_.putChar(row, e.col, ' ', static_cast<std::uint8_t>(fg_),
                        static_cast<std::uint8_t>(bg_));
        row_ = row;
        col_ = e.col;
      }
      continue;
    }
    if (c < 32 || c == 127) continue;  // control characters
    if (line.size() >= kMaxEntryLength) continue;
    if (col_ > kColumns) newLine();
    echoes.push_back({row_, col_, scrolls_});
    putText(std::string_view(reinterpret_cast<const char*>(&c), 1));
    line.push_back(static_cast<char>(c));
    device_.echo(SpokenKey{static_cast<char>(c), false});
  }
  cursorVisible_ = false;
  newLine();
  return line;
}

// A refused entry: the message, then the same question again, for the ear as for the eye.
void Console::redo() {
  static constexpr const char* kRedo = "Redo from start";
  printLine(kRedo);
  const std::optional<SpokenQuestion> question = question_;
  say(SpokenMessage{kRedo});
  if (question) say(*question);
}

std::string Console::inputText(std::string_view prompt, bool questionMark) {
  for (;;) {
    print(prompt);
    if (questionMark) print("? ");
    std::string entry(trimBlanks(readLine()));
    if (entry.find(',') == std::string::npos) return entry;
    redo();
  }
}

float Console::inputNumber(std::string_view prompt, bool questionMark) {
  for (;;) {
    print(prompt);
    if (questionMark) print("? ");
    const std::string line = readLine();
    const std::string_view entry = trimBlanks(line);
    if (entry.empty()) return 0;
    if (auto value = parseNumber(entry)) return *value;
    redo();
  }
}

}  // namespace qa
