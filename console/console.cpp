/*
 * Turns printing, drawing, key and timing calls into changes to one screen buffer and requests to
 * the device. Printing and drawing change only the buffer; pollKey, waitKey, play and pause
 * present it before they turn to the device, so the learner sees what came before. The cursor and
 * the colours are shared state: printing moves the cursor from where the last call left it, while
 * switching modes or clearing puts it back at row 1, column 1.
 */
#include "console/console.h"

namespace qa {

namespace {

constexpr int kPrintZones[] = {1, 15, 29, 43, 57, 71};

}  // namespace

Console::Console(Device& device, FileLayer& files, RandomSource& random)
    : device_(device), files_(files), random_(random) {}

// ---- Screen ----

void Console::selectTextScreen() {
  screen_.setMode(ScreenMode::Text);
  screen_.clear(static_cast<std::uint8_t>(bg_), static_cast<std::uint8_t>(fg_));
  row_ = col_ = 1;
  device_.screenCleared();
}

void Console::selectGraphicsScreen(int location) {
  // Checked before anything changes, so a refusal leaves mode, picture and cursor as they were.
  if (!device_.canShowGraphics()) throw ConsoleFailure(failure::kIllegalFunctionCall, location);
  screen_.setMode(ScreenMode::Graphics);
  screen_.clear(static_cast<std::uint8_t>(bg_), static_cast<std::uint8_t>(fg_));
  row_ = col_ = 1;
  device_.screenCleared();
}

void Console::color(int fg) { fg_ = fg & 15; }

void Console::color(int fg, int bg) {
  fg_ = fg & 15;
  bg_ = bg & 15;
}

void Console::cls() {
  screen_.clear(static_cast<std::uint8_t>(bg_), static_cast<std::uint8_t>(fg_));
  row_ = col_ = 1;
  device_.screenCleared();
}

void Console::locate(int row, int col) {
  row_ = row < 1 ? 1 : (row > kRows ? kRows : row);
  col_ = col < 1 ? 1 : (col > kColumns ? kColumns : col);
}

// ---- Printing ----

void Console::newLine() {
  col_ = 1;
  if (row_ < kRows) {
    ++row_;
  } else {
    // On the last row the text moves up instead of the cursor, which stays on row 25.
    screen_.scrollUp(static_cast<std::uint8_t>(bg_), static_cast<std::uint8_t>(fg_));
    ++scrolls_;
  }
}

void Console::putText(std::string_view text) {
  for (char ch : text) {
    // The wrap waits for the next character: 80 characters from column 1 leave col_ at 81, so a
    // printLine then moves down one row, not two.
    if (col_ > kColumns) newLine();
    screen_.putChar(row_, col_, static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(fg_),
                    static_cast<std::uint8_t>(bg_));
    ++col_;
  }
}

void Console::print(std::string_view text) { putText(text); }

void Console::printLine(std::string_view text) {
  putText(text);
  newLine();
}

void Console::printNumberZone(float value) {
  print(formatNumber(value));
  for (int zone : kPrintZones) {
    // With the cursor at column 4, 11 spaces lead to 15; at 15 exactly none are added, and past 71
    // a new row starts.
    if (zone >= col_) {
      spaces(zone - col_);
      return;
    }
  }
  newLine();
}

void Console::tab(int col) {
  if (col < 1) col = 1;
  if (col > kColumns) col = kColumns;
  if (col_ > col) newLine();
  spaces(col - col_);
}

std::string Console::repeat(int count, int code) {
  return std::string(count > 0 ? static_cast<std::size_t>(count) : 0, static_cast<char>(code));
}

// ---- Keys ----

void Console::present() { device_.present(screen_, CursorView{cursorVisible_, row_, col()}); }

std::optional<Key> Console::pollKey() {
  present();
  return device_.readKey(0);
}

Key Console::waitKey() {
  present();
  for (;;) {
    if (auto key = device_.readKey(-1)) return *key;
  }
}

// ---- Speech ----

void Console::say(const Spoken& spoken) {
  // Anything but a question drops the kept one, so a stale question is not repeated.
  if (const auto* question = std::get_if<SpokenQuestion>(&spoken)) {
    question_ = *question;
  } else {
    question_.reset();
  }
  device_.say(spoken);
}

// ---- Time, sound, random ----

void Console::play(const Tune& tune) {
  present();
  device_.play(tune);
}

void Console::pause(int steps) {
  present();
  if (steps > 0) {
    // Widened before multiplying: 2000 steps give 1,000,000 microseconds, or 250,000 at a speedup
    // of 4.
    device_.sleepMicros(static_cast<std::int64_t>(steps) * kPauseStepMicros / pauseSpeedup_);
  }
}

void Console::seedRandomFromTime() {
  random_.seed(static_cast<std::uint64_t>(device_.nowMicros()));
}

// ---- Graphics ----

void Console::line(int x1, int y1, int x2, int y2) {
  screen_.line(x1, y1, x2, y2, static_cast<std::uint8_t>(fg_));
}

void Console::box(int x1, int y1, int x2, int y2) {
  screen_.box(x1, y1, x2, y2, static_cast<std::uint8_t>(fg_));
}

void Console::fill(int x, int y, int fillColor, int borderColor) {
  screen_.fill(x, y, static_cast<std::uint8_t>(fillColor & 15),
               static_cast<std::uint8_t>(borderColor & 15));
}

}  // namespace qa
