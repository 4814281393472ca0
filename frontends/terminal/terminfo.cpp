#include "frontends/terminal/terminfo.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "frontends/terminal/terminfo_entry.h"

namespace qa::term {

namespace {

// Removes terminfo's padding ("$<5>"): the program writes to terminals that need none.
std::string withoutPadding(const char* value) {
  std::string out;
  if (value == nullptr) return out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

using terminfo::Flag;
using terminfo::Number;
using terminfo::Text;

// A capability without its padding, or empty where the terminal lacks it.
std::string capability(const TerminfoEntry& entry, Text which) {
  const std::optional<std::string_view> value = entry.text(which);
  return value ? withoutPadding(std::string(*value).c_str()) : std::string();
}

// The terminal's variables, shared by every capability filled in.
using SharedVariables = std::shared_ptr<StaticVariables>;

// A capability with up to two numbers filled in; what follows a zero byte, which the filling
// gives for a character of 256, never reaches the terminal.
std::string filled(const std::string& pattern, StaticVariables& variables, long a, long b = 0) {
  if (pattern.empty()) return {};
  return withoutPadding(fillParameters(pattern, {a, b, 0, 0, 0, 0, 0, 0, 0}, variables).c_str());
}

// The colours of setf and setb are numbered blue first, those of setaf and setab red first.
int oldStyleColor(int color) { return (color & ~5) | ((color & 1) << 2) | ((color & 4) >> 2); }

std::runtime_error unusableTerminal() {
  const char* type = std::getenv("TERM");
  return std::runtime_error(std::string("cannot use the terminal type \"") + (type ? type : "") +
                            "\"");
}

// The entry of the terminal named by TERM ("unknown" where it names none). A generic type
// ("gn", as "network") or a printing terminal ("hc") is not one the screens can be drawn on.
std::optional<TerminfoEntry> terminalEntry() {
  constexpr std::size_t kLongestName = 512;
  const char* type = std::getenv("TERM");
  const std::string_view name = type != nullptr && *type != '\0' ? type : "unknown";
  if (name.size() > kLongestName) return std::nullopt;
  std::optional<TerminfoEntry> entry = findTerminfoEntry(name, terminfoPlacesFromEnvironment());
  if (entry && (entry->flag(Flag::kGenericType) || entry->flag(Flag::kHardCopy)))
    return std::nullopt;
  return entry;
}

// A whole number from the environment, or -1 where it holds none.
int numberFromEnvironment(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr) return -1;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 0);
  if (value < 0 || end == text || *end != '\0' || value > INT32_MAX) return -1;
  return static_cast<int>(value);
}

// The terminal's size where the program cannot have it from the kernel: LINES and COLUMNS,
// else what the kernel gives of it, else the entry's, else 24 x 80.
std::pair<int, int> sizeWithoutKernel(const TerminfoEntry& entry) {
  int rows = entry.number(Number::kLines), cols = entry.number(Number::kColumns);
  winsize size{};
  if (isatty(STDOUT_FILENO) != 0 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) >= 0) {
    rows = size.ws_row;
    cols = size.ws_col;
  }
  if (const int value = numberFromEnvironment("LINES"); value > 0) rows = value;
  if (const int value = numberFromEnvironment("COLUMNS"); value > 0) cols = value;
  if (rows <= 0) rows = entry.number(Number::kLines);
  if (cols <= 0) cols = entry.number(Number::kColumns);
  return {rows > 0 ? rows : 24, cols > 0 ? cols : 80};
}

// How many of the palette's colours a terminal with colour sequences shows.
int colorsShown(const TerminfoEntry& entry) {
  // Whoever sets NO_COLOR gets the screens as a terminal without colours shows them.
  if (const char* noColor = std::getenv("NO_COLOR"); noColor != nullptr && *noColor != '\0') {
    return 0;
  }
  const int colors = entry.number(Number::kMaxColors);
  return colors >= 16 ? 16 : (colors >= 8 ? 8 : 0);
}

// Whether the terminal says it draws 24-bit colour: COLORTERM, as terminals set it, or the
// entry's RGB or Tc flag.
bool drawsDirectColor(const TerminfoEntry& entry) {
  if (const char* value = std::getenv("COLORTERM"); value != nullptr) {
    if (std::strcmp(value, "truecolor") == 0 || std::strcmp(value, "24bit") == 0) return true;
  }
  return entry.extendedFlag("RGB") || entry.extendedFlag("Tc");
}

// The colour sequences, and how many of the palette's colours they reach.
void addColors(const TerminfoEntry& entry, const SharedVariables& variables, TerminalCaps& caps) {
  std::string setaf = capability(entry, Text::kSetAnsiForeground);
  std::string setab = capability(entry, Text::kSetAnsiBackground);
  bool oldStyle = false;
  if (setaf.empty() || setab.empty()) {
    setaf = capability(entry, Text::kSetForeground);
    setab = capability(entry, Text::kSetBackground);
    oldStyle = true;
  }
  caps.setForeground = [setaf, oldStyle, variables](int c) {
    return filled(setaf, *variables, oldStyle ? oldStyleColor(c) : c);
  };
  caps.setBackground = [setab, oldStyle, variables](int c) {
    return filled(setab, *variables, oldStyle ? oldStyleColor(c) : c);
  };
  caps.paletteSize = !setaf.empty() && !setab.empty() ? colorsShown(entry) : 0;
  // An entry of 8 colours (tmux's own "screen", "xterm") in a terminal that draws 24-bit colour
  // still shows the 16 as RGB.
  caps.directColor = caps.paletteSize >= 8 && drawsDirectColor(entry);
}

}  // namespace

Terminfo::Terminfo() {
  const std::optional<TerminfoEntry> found = terminalEntry();
  if (!found) throw unusableTerminal();
  const TerminfoEntry& entry = *found;
  const std::string cup = capability(entry, Text::kCursorAddress);
  if (cup.empty()) throw unusableTerminal();
  const auto variables = std::make_shared<StaticVariables>();
  writerCaps_.moveTo = [cup, variables](int row, int col) {
    return filled(cup, *variables, row, col);
  };
  addColors(entry, variables, writerCaps_);
  const std::string ech = capability(entry, Text::kEraseChars);
  if (!ech.empty()) {
    writerCaps_.eraseChars = [ech, variables](int n) { return filled(ech, *variables, n); };
  }
  writerCaps_.eraseLine = capability(entry, Text::kClearToLineEnd);
  writerCaps_.erasesInBackground = entry.flag(Flag::kBackColorErase);
  writerCaps_.resetAttributes = capability(entry, Text::kExitAttributes);
  writerCaps_.bold = capability(entry, Text::kEnterBold);
  writerCaps_.reverse = capability(entry, Text::kEnterReverse);
  writerCaps_.clearScreen = capability(entry, Text::kClearScreen);
  writerCaps_.cursorLeft = capability(entry, Text::kCursorLeft);
  writerCaps_.cursorHidden = capability(entry, Text::kCursorInvisible);
  writerCaps_.cursorShown = capability(entry, Text::kCursorNormal);
  writerCaps_.scrollsAtLastCell =
      entry.flag(Flag::kAutoRightMargin) && !entry.flag(Flag::kEatNewlineGlitch);
  enterSequence_ = capability(entry, Text::kEnterCaMode);
  // The text screen is cleared first: where there is no alternate screen to leave (the Linux
  // console, GNU screen at its default) the last picture would stay under the shell's prompt.
  restoreSequence_ = capability(entry, Text::kExitAttributes) +
                     capability(entry, Text::kClearScreen) +
                     capability(entry, Text::kCursorNormal) + capability(entry, Text::kExitCaMode);
  bell_ = capability(entry, Text::kBell);
  if (bell_.empty()) bell_.push_back('\a');
  std::tie(entryRows_, entryColumns_) = sizeWithoutKernel(entry);
}

}  // namespace qa::term
