#include "frontends/terminal/terminfo.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

// Last, so its macros touch nothing above.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace qa::term {

namespace {

// Removes terminfo's padding ("$<5>"): the program writes to terminals that need none.
std::string withoutPadding(const char* value) {
  std::string out;
  // terminfo answers (char*)-1 for a name that is not a string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return out;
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

// A capability without its padding, or empty where the terminal lacks it.
std::string capability(const char* name) { return withoutPadding(tigetstr(name)); }

bool flag(const char* name) { return tigetflag(name) > 0; }

// A capability with up to two numbers filled in.
std::string filled(const std::string& pattern, long a, long b = 0) {
  if (pattern.empty()) return {};
  return withoutPadding(tparm(pattern.c_str(), a, b, 0L, 0L, 0L, 0L, 0L, 0L, 0L));
}

// The colours of setf and setb are numbered blue first, those of setaf and setab red first.
int oldStyleColor(int color) { return (color & ~5) | ((color & 1) << 2) | ((color & 4) >> 2); }

std::runtime_error unusableTerminal() {
  const char* type = std::getenv("TERM");
  return std::runtime_error(std::string("cannot use the terminal type \"") + (type ? type : "") +
                            "\"");
}

// How many of the palette's colours a terminal with colour sequences shows.
int colorsShown() {
  // Whoever sets NO_COLOR gets the screens as a terminal without colours shows them.
  if (const char* noColor = std::getenv("NO_COLOR"); noColor != nullptr && *noColor != '\0') {
    return 0;
  }
  const int colors = tigetnum("colors");
  return colors >= 16 ? 16 : (colors >= 8 ? 8 : 0);
}

// Whether the terminal says it draws 24-bit colour: COLORTERM, as terminals set it, or the
// entry's RGB or Tc flag.
bool drawsDirectColor() {
  if (const char* value = std::getenv("COLORTERM"); value != nullptr) {
    if (std::strcmp(value, "truecolor") == 0 || std::strcmp(value, "24bit") == 0) return true;
  }
  return flag("RGB") || flag("Tc");
}

// The colour sequences, and how many of the palette's colours they reach.
void addColors(TerminalCaps& caps) {
  std::string setaf = capability("setaf"), setab = capability("setab");
  bool oldStyle = false;
  if (setaf.empty() || setab.empty()) {
    setaf = capability("setf");
    setab = capability("setb");
    oldStyle = true;
  }
  caps.setForeground = [setaf, oldStyle](int c) {
    return filled(setaf, oldStyle ? oldStyleColor(c) : c);
  };
  caps.setBackground = [setab, oldStyle](int c) {
    return filled(setab, oldStyle ? oldStyleColor(c) : c);
  };
  caps.paletteSize = !setaf.empty() && !setab.empty() ? colorsShown() : 0;
  // An entry of 8 colours (tmux's own "screen", "xterm") in a terminal that draws 24-bit colour
  // still shows the 16 as RGB.
  caps.directColor = caps.paletteSize >= 8 && drawsDirectColor();
}

}  // namespace

Terminfo::Terminfo() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) throw unusableTerminal();
  const std::string cup = capability("cup");
  if (cup.empty()) {
    del_curterm(cur_term);
    throw unusableTerminal();
  }
  writerCaps_.moveTo = [cup](int row, int col) { return filled(cup, row, col); };
  addColors(writerCaps_);
  const std::string ech = capability("ech");
  if (!ech.empty()) writerCaps_.eraseChars = [ech](int n) { return filled(ech, n); };
  writerCaps_.eraseLine = capability("el");
  writerCaps_.erasesInBackground = flag("bce");
  writerCaps_.resetAttributes = capability("sgr0");
  writerCaps_.bold = capability("bold");
  writerCaps_.reverse = capability("rev");
  writerCaps_.clearScreen = capability("clear");
  writerCaps_.cursorLeft = capability("cub1");
  writerCaps_.cursorHidden = capability("civis");
  writerCaps_.cursorShown = capability("cnorm");
  writerCaps_.scrollsAtLastCell = flag("am") && !flag("xenl");
  enterSequence_ = capability("smcup");
  // The text screen is cleared first: where there is no alternate screen to leave (the Linux
  // console, GNU screen at its default) the last picture would stay under the shell's prompt.
  restoreSequence_ =
      capability("sgr0") + capability("clear") + capability("cnorm") + capability("rmcup");
  bell_ = capability("bel");
  if (bell_.empty()) bell_.push_back('\a');
  entryRows_ = tigetnum("lines");
  entryColumns_ = tigetnum("cols");
}

Terminfo::~Terminfo() { del_curterm(cur_term); }

}  // namespace qa::term
