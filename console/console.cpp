#include "console/console.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qa {

namespace {

constexpr int kPrintZones[] = {1, 15, 29, 43, 57, 71};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Scans the number at text[pos]: sign, digits with an optional point, an optional exponent.
// Returns the length of the number, or 0 when no digit was found.
std::size_t scanNumber(std::string_view text, std::size_t pos) {
  std::size_t i = pos;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < text.size() && isDigit(text[j])) ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  return i - pos;
}

// The value of a number already checked by scanNumber; nothing when it is beyond single
// precision's range.
std::optional<float> valueOf(std::string_view number) {
  std::string s(number);
  for (char& c : s) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  errno = 0;
  const float v = std::strtof(s.c_str(), nullptr);
  if (std::isinf(v) || std::isnan(v)) return std::nullopt;
  return v;
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

Console::Console(Device& device, FileLayer& files, RandomSource& random)
    : device_(device), files_(files), random_(random) {}

// ---- Screen ----

void Console::selectTextScreen() {
  screen_.setMode(ScreenMode::Text);
  screen_.clear(static_cast<std::uint8_t>(bg_), static_cast<std::uint8_t>(fg_));
  row_ = col_ = 1;
}

void Console::selectGraphicsScreen(int location) {
  if (!device_.canShowGraphics()) throw ConsoleFailure(failure::kIllegalFunctionCall, location);
  screen_.setMode(ScreenMode::Graphics);
  screen_.clear(static_cast<std::uint8_t>(bg_), static_cast<std::uint8_t>(fg_));
  row_ = col_ = 1;
}

void Console::color(int fg) { fg_ = fg & 15; }

void Console::color(int fg, int bg) {
  fg_ = fg & 15;
  bg_ = bg & 15;
}

void Console::cls() {
  screen_.clear(static_cast<std::uint8_t>(bg_), static_cast<std::uint8_t>(fg_));
  row_ = col_ = 1;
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
    screen_.scrollUp(static_cast<std::uint8_t>(bg_), static_cast<std::uint8_t>(fg_));
    ++scrolls_;
  }
}

void Console::putText(std::string_view text) {
  for (char ch : text) {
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

// ---- Numbers ----

std::string Console::numberText(float value) {
  if (std::isnan(value)) return " NaN";
  std::string sign = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0) return " 0";
  if (std::isinf(value)) return sign + "INF";

  // Seven significant digits, then the trailing zeros dropped.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", magnitude);
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 6);
  const int exponent = std::atoi(buf + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());

  std::string body;
  if (exponent >= 0 && exponent < 7) {
    // Whole part of exponent+1 digits, the rest after the point.
    if (n <= exponent + 1) {
      body = digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
    } else {
      body = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
             digits.substr(static_cast<std::size_t>(exponent + 1));
    }
  } else if (exponent < 0 && (-exponent - 1) + n <= 7) {
    // Small values as the PC writes them: no zero before the point.
    body = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    body = digits.substr(0, 1);
    if (n > 1) body += "." + digits.substr(1);
    char expBuf[16];
    std::snprintf(expBuf, sizeof expBuf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    body += expBuf;
  }
  return sign + body;
}

std::string Console::formatNumber(float value) { return numberText(value) + " "; }

std::optional<float> Console::parseNumber(std::string_view text) {
  const std::string_view t = trimBlanks(text);
  if (t.empty()) return std::nullopt;
  const std::size_t length = scanNumber(t, 0);
  if (length == 0 || length != t.size()) return std::nullopt;
  return valueOf(t);
}

float Console::numberValue(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const std::size_t length = scanNumber(text, pos);
  if (length == 0) return 0;
  return valueOf(text.substr(pos, length)).value_or(0);
}

// ---- Keys and line entry ----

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
    if (!key || key->size() != 1) continue;  // two-character keys are ignored while typing
    const auto c = static_cast<unsigned char>((*key)[0]);
    if (c == static_cast<unsigned char>(keys::kEnter)) break;
    if (c == static_cast<unsigned char>(keys::kBackspace)) {
      if (line.empty()) continue;
      const Echo e = echoes.back();
      echoes.pop_back();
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
  }
  cursorVisible_ = false;
  newLine();
  return line;
}

std::string Console::inputText(std::string_view prompt, bool questionMark) {
  for (;;) {
    print(prompt);
    if (questionMark) print("? ");
    const std::string entry(trimBlanks(readLine()));
    if (entry.find(',') == std::string::npos) return entry;
    printLine("Redo from start");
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
    printLine("Redo from start");
  }
}

// ---- Time, sound, random ----

void Console::tone(float hz, float ticks) {
  present();
  device_.tone(hz, ticks);
}

void Console::pause(int steps) {
  present();
  if (steps > 0) device_.sleepMicros(static_cast<std::int64_t>(steps) * kPauseStepMicros);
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

// ---- The sequential file ----

void Console::openInput(const std::string& name, int location) {
  OpenFile f{name, false, {}, 0};
  if (const int err = files_.readAll(name, f.contents)) {
    throw ConsoleFailure(failureCodeForErrno(err), location);
  }
  file_ = std::move(f);
}

void Console::openOutput(const std::string& name, int location) {
  if (const int err = files_.create(name)) {
    // The file itself need not exist; a missing name here means a missing directory.
    throw ConsoleFailure(err == ENOENT ? failure::kPathNotFound : failureCodeForErrno(err),
                         location);
  }
  file_ = OpenFile{name, true, {}, 0};
}

void Console::writeNumber(float value, int location) {
  if (!file_ || !file_->forWriting) throw ConsoleFailure(failure::kIllegalFunctionCall, location);
  const std::string record = formatNumber(value) + "\r\n";
  if (const int err = files_.append(file_->name, record)) {
    throw ConsoleFailure(err == ENOENT ? failure::kPathNotFound : failureCodeForErrno(err),
                         location);
  }
}

bool Console::atEnd() const {
  if (!file_ || file_->forWriting) return true;
  std::size_t pos = file_->position;
  // A PC text file may end in Ctrl+Z.
  return pos >= file_->contents.size() || file_->contents[pos] == '\x1a';
}

float Console::readNumber(int location) {
  if (!file_ || file_->forWriting) throw ConsoleFailure(failure::kIllegalFunctionCall, location);
  const std::string& s = file_->contents;
  std::size_t& pos = file_->position;
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r' || s[pos] == '\n')) {
    ++pos;
  }
  if (pos >= s.size() || s[pos] == '\x1a') throw ConsoleFailure(failure::kInputPastEnd, location);
  const std::size_t start = pos;
  while (pos < s.size() && s[pos] != ' ' && s[pos] != ',' && s[pos] != '\r' && s[pos] != '\n') {
    ++pos;
  }
  const std::string_view field = std::string_view(s).substr(start, pos - start);
  // The separator after the number goes with it: blanks, then a comma or one line end.
  while (pos < s.size() && s[pos] == ' ') ++pos;
  if (pos < s.size() && s[pos] == ',') {
    ++pos;
  } else {
    if (pos < s.size() && s[pos] == '\r') ++pos;
    if (pos < s.size() && s[pos] == '\n') ++pos;
  }
  // A record that holds no number counts as no record at all.
  auto value = parseNumber(field);
  if (!value) throw ConsoleFailure(failure::kInputPastEnd, location);
  return *value;
}

void Console::close() { file_.reset(); }

}  // namespace qa
