// The PC console services that every screen uses: cursor, colours, printing, numbers, keys,
// line entry, pauses, tones, random fractions and the settings file's sequential I/O.
// Console is one class whose member functions stand in three files: cursor, colours, printing,
// keys, pauses and tones in console.cpp, line entry in line_editor.cpp and the settings file's
// sequential I/O in sequential_file.cpp. The number rules it prints and reads by are functions
// of their own, in number_text.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "console/failure.h"
#include "console/file_layer.h"
#include "console/number_text.h"
#include "console/random_source.h"
#include "console/screen_buffer.h"
#include "console/spoken.h"
#include "console/tune.h"

namespace qa {

// One `pause` step; the program's pauses of 2000 to 4500 steps last 1 to 2.25 seconds.
constexpr std::int64_t kPauseStepMicros = 500;
// Line entry takes at most this many characters; further keys are ignored.
constexpr std::size_t kMaxEntryLength = 255;

class Console {
 public:
  Console(Device& device, FileLayer& files, RandomSource& random);

  // Screen modes. Both clear the screen; the colours stay.
  void selectTextScreen();
  // Fails with code 5 where the device cannot show graphics.
  void selectGraphicsScreen(int location);
  void hideKeyLine() { keyLineHidden_ = true; }

  // Colours. A call with a foreground alone keeps the background.
  void color(int fg);
  void color(int fg, int bg);
  // Every cell (every pixel) to the background colour; cursor to row 1, column 1.
  void cls();
  void locate(int row, int col);

  // Printing, in the current colours. `print` leaves the cursor behind the text, `printLine`
  // ends the line. Text is CP437 bytes; a print past column 80 goes on in the next row, and a
  // line end on row 25 scrolls the screen up.
  void print(std::string_view text);
  void printLine(std::string_view text = {});
  void printNumber(float value) { print(formatNumber(value)); }
  void printNumberLine(float value) { printLine(formatNumber(value)); }
  // The number, then spaces up to the next print zone (columns 1, 15, 29, 43, 57, 71).
  void printNumberZone(float value);
  // Spaces up to column `col`; when the cursor is already right of it, first a new row.
  void tab(int col);
  void spaces(int count) { print(std::string(count > 0 ? count : 0, ' ')); }

  // Texts made of one code, and of `count` copies of one code.
  static std::string chr(int code) { return std::string(1, static_cast<char>(code)); }
  static std::string repeat(int count, int code);
  // The number rules of number_text.h, where the screens reach them.
  static std::string formatNumber(float value) { return qa::formatNumber(value); }
  static std::string numberText(float value) { return qa::numberText(value); }
  static float numberValue(std::string_view text) { return qa::numberValue(text); }
  static std::optional<float> parseNumber(std::string_view text) { return qa::parseNumber(text); }

  // Keys. `pollKey` returns at once; `waitKey` blocks until a key comes. Nothing is echoed.
  std::optional<Key> pollKey();
  Key waitKey();

  // Line entry: the prompt, "? " unless `questionMark` is false, then an edited line until
  // Enter; the cursor ends at column 1 of the next row. Refused entries bring
  // "Redo from start" and the same prompt again.
  std::string inputText(std::string_view prompt, bool questionMark = true);
  float inputNumber(std::string_view prompt, bool questionMark = true);

  // Hands the tune to the device, which plays it while the program goes on.
  void play(const Tune& tune);
  // `steps` steps of kPauseStepMicros; keys typed meanwhile stay queued.
  void pause(int steps);
  // Has every pause last 1/`factor` of its time (1, as on the PC, unless set): for the
  // end-to-end tests that do not measure time.
  void setPauseSpeedup(int factor) { pauseSpeedup_ = factor > 1 ? factor : 1; }
  void seedRandomFromTime();
  // Uniform in [0, 1).
  float random() { return random_.next(); }

  // Drawing on the graphics screen, in the current foreground colour.
  void line(int x1, int y1, int x2, int y2);
  void box(int x1, int y1, int x2, int y2);
  void fill(int x, int y, int fillColor, int borderColor);

  // The one sequential text file; every operation names the program step it serves. Opening
  // for writing fails where the file cannot be written; the file keeps what it held until the
  // first write gives it its new contents whole.
  void openInput(const std::string& name, int location);
  // As openInput, but hands the failure back rather than throwing it.
  std::optional<ConsoleFailure> tryOpenInput(const std::string& name, int location);
  void openOutput(const std::string& name, int location);
  // The number format, then CR LF.
  void writeNumber(float value, int location);
  bool atEnd() const;
  // Skips blanks and line ends and reads up to a blank, comma or line end; fails with code 62
  // when the file holds no further number.
  float readNumber(int location);
  void close();
  bool fileOpen() const { return file_.has_value(); }
  // See FileLayer::removeSaveLeftovers.
  void removeSaveLeftovers(const std::string& name) { files_.removeSaveLeftovers(name); }

  const ScreenBuffer& screen() const { return screen_; }
  int row() const { return row_; }
  int col() const { return col_ > kColumns ? kColumns : col_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  bool keyLineHidden() const { return keyLineHidden_; }

  // Shows the screen to the device now; the console does this itself before every wait.
  void present();
  // Hands what the screen means to the device (Device::say). A question is kept, so that line
  // entry can say it again after its "Redo from start".
  void say(const Spoken& spoken);
  // See Device::setMonochromeMonitor.
  void setMonochromeMonitor(bool monochrome) { device_.setMonochromeMonitor(monochrome); }

 private:
  void putText(std::string_view text);
  void newLine();
  std::string readLine();
  void redo();

  struct OpenFile {
    std::string name;
    bool forWriting = false;
    std::string contents;
    std::size_t position = 0;
  };

  Device& device_;
  FileLayer& files_;
  RandomSource& random_;
  int pauseSpeedup_ = 1;
  ScreenBuffer screen_;
  int row_ = 1;
  // Column 81 means the last print ended at column 80; the next character starts a new row.
  int col_ = 1;
  int fg_ = 7;
  int bg_ = 0;
  bool keyLineHidden_ = false;
  bool cursorVisible_ = false;
  // Counts the scrolls, so line entry knows where its echoed characters went.
  long scrolls_ = 0;
  std::optional<OpenFile> file_;
  std::optional<SpokenQuestion> question_;
};

}  // namespace qa
