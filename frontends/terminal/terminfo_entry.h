// A terminal's compiled terminfo entry, found and read as the terminfo library finds and reads
// it, and its parameterised capabilities filled in as that library fills them: the program
// reads the few capabilities it sends itself, so its start loads no terminfo library and reads
// the entry once, with one open where the library stats each folder and copies the entry twice.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qa::term {

// The places of the standard capabilities the program reads, in the compiled entry's order.
namespace terminfo {
enum class Flag {
  kAutoRightMargin = 1,   // am
  kEatNewlineGlitch = 4,  // xenl
  kGenericType = 6,       // gn
  kHardCopy = 7,          // hc
  kBackColorErase = 28,   // bce
};
enum class Number {
  kColumns = 0,     // cols
  kLines = 2,       // lines
  kMaxColors = 13,  // colors
};
enum class Text {
  kBell = 1,                 // bel
  kClearScreen = 5,          // clear
  kClearToLineEnd = 6,       // el
  kCursorAddress = 10,       // cup
  kCursorInvisible = 13,     // civis
  kCursorLeft = 14,          // cub1
  kCursorNormal = 16,        // cnorm
  kEnterBold = 27,           // bold
  kEnterCaMode = 28,         // smcup
  kEnterReverse = 34,        // rev
  kEraseChars = 37,          // ech
  kExitAttributes = 39,      // sgr0
  kExitCaMode = 40,          // rmcup
  kSetForeground = 302,      // setf
  kSetBackground = 303,      // setb
  kSetAnsiForeground = 359,  // setaf
  kSetAnsiBackground = 360,  // setab
};
}  // namespace terminfo

class TerminfoEntry {
 public:
  // The entry in its compiled form; nothing where the bytes are not one.
  static std::optional<TerminfoEntry> parse(std::string compiled);

  bool flag(terminfo::Flag which) const;
  // A boolean that the entry adds to the standard ones under its own name (RGB, Tc).
  bool extendedFlag(std::string_view name) const;
  // -1 where the entry lacks or cancels it.
  int number(terminfo::Number which) const;
  // Nothing where the entry lacks or cancels it.
  std::optional<std::string_view> text(terminfo::Text which) const;

 private:
  std::vector<bool> flags_;
  std::vector<int> numbers_;
  // The compiled entry, which the strings are read from in place.
  std::string bytes_;
  // Where each standard string starts in it, -1 where the entry lacks or cancels it.
  std::vector<int> texts_;
  std::vector<std::pair<std::string, bool>> extendedFlags_;
};

// What the search for an entry reads from the environment.
struct TerminfoPlaces {
  const char* terminfo = nullptr;      // TERMINFO
  const char* home = nullptr;          // HOME
  const char* terminfoDirs = nullptr;  // TERMINFO_DIRS
  // The environment is not heeded where the program runs with others' rights.
  bool environmentTrusted = true;
};

// The places as this process's environment gives them.
TerminfoPlaces terminfoPlacesFromEnvironment();

// The entry of the terminal type `name` from the first folder that holds a readable one, in
// the terminfo library's order: TERMINFO, ~/.terminfo, TERMINFO_DIRS, the system's folders.
// Nothing for a name that is no file name, or where no folder holds the entry.
std::optional<TerminfoEntry> findTerminfoEntry(std::string_view name, const TerminfoPlaces& places);

// A terminal's variables %PA to %PZ, which keep their values from one capability filled in to
// the next.
using StaticVariables = std::array<int, 26>;

// The capability `pattern` with its parameters filled in, byte for byte as the terminfo
// library's tparm gives it.
std::string fillParameters(std::string_view pattern, const std::array<long, 9>& parameters,
                           StaticVariables& variables);

}  // namespace qa::term
