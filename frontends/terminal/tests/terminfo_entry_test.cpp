// The program reads terminfo entries and fills their parameters itself; the terminfo library
// is the measure: every entry installed on this machine must give the same capabilities, and
// every capability the program sends the same bytes, as the library gives them.
#include "frontends/terminal/terminfo_entry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

// Last, so its macros touch nothing above.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace qa::term {
namespace {

namespace fs = std::filesystem;
using terminfo::Flag;
using terminfo::Number;
using terminfo::Text;

// What the library's tparm gives, up to its first zero byte, as the program reads it.
std::string libraryFilled(const char* pattern, long a, long b) {
  const char* out = tparm(pattern, a, b, 0L, 0L, 0L, 0L, 0L, 0L, 0L);
  return out == nullptr ? "<none>" : out;
}

std::string programFilled(const std::string& pattern, long a, long b, StaticVariables& variables) {
  const std::string out = fillParameters(pattern, {a, b, 0, 0, 0, 0, 0, 0, 0}, variables);
  return out.substr(0, out.find('\0'));
}

// The names of every entry in the system's folders.
std::set<std::string> installedNames() {
  std::set<std::string> names;
  for (const char* folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      if (it->is_regular_file()) names.insert(it->path().filename().string());
    }
  }
  return names;
}

constexpr Flag kFlags[] = {Flag::kAutoRightMargin, Flag::kEatNewlineGlitch, Flag::kGenericType,
                           Flag::kHardCopy, Flag::kBackColorErase};
constexpr const char* kFlagNames[] = {"am", "xenl", "gn", "hc", "bce"};
constexpr Text kTexts[] = {Text::kBell,
                           Text::kClearScreen,
                           Text::kClearToLineEnd,
                           Text::kCursorAddress,
                           Text::kCursorInvisible,
                           Text::kCursorLeft,
                           Text::kCursorNormal,
                           Text::kEnterBold,
                           Text::kEnterCaMode,
                           Text::kEnterReverse,
                           Text::kEraseChars,
                           Text::kExitAttributes,
                           Text::kExitCaMode,
                           Text::kSetForeground,
                           Text::kSetBackground,
                           Text::kSetAnsiForeground,
                           Text::kSetAnsiBackground};
constexpr const char* kTextNames[] = {"bel",   "clear", "el",    "cup",   "civis", "cub1",
                                      "cnorm", "bold",  "smcup", "rev",   "ech",   "sgr0",
                                      "rmcup", "setf",  "setb",  "setaf", "setab"};

// The parameters each parameterised capability is filled with.
struct Filling {
  Text text;
  std::vector<std::pair<long, long>> values;
};
const Filling kFillings[] = {
    {Text::kCursorAddress, {{0, 0}, {0, 79}, {12, 40}, {23, 0}, {24, 79}, {99, 131}}},
    {Text::kEraseChars, {{1, 0}, {7, 0}, {80, 0}}},
    {Text::kSetAnsiForeground, {{0, 0}, {1, 0}, {7, 0}, {8, 0}, {9, 0}, {15, 0}, {255, 0}}},
    {Text::kSetAnsiBackground, {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {15, 0}}},
    {Text::kSetForeground, {{0, 0}, {1, 0}, {4, 0}, {7, 0}, {15, 0}}},
    {Text::kSetBackground, {{0, 0}, {2, 0}, {6, 0}, {15, 0}}},
};

// Whether the library refuses the entry too: asked in a child of its own, as the library loses
// the entry it refuses.
bool libraryRefuses(const std::string& name, int fd) {
  const pid_t child = fork();
  if (child == 0) {
    int status = 0;
    _exit(setupterm(name.c_str(), fd, &status) == OK ? 1 : 0);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// The flags, numbers and strings of the entry the library has set up, against the program's.
void expectCapabilitiesAsTheLibrarys(const TerminfoEntry& entry) {
  for (std::size_t i = 0; i < std::size(kFlags); ++i) {
    EXPECT_EQ(entry.flag(kFlags[i]), tigetflag(kFlagNames[i]) > 0) << kFlagNames[i];
  }
  for (const char* extended : {"RGB", "Tc"}) {
    EXPECT_EQ(entry.extendedFlag(extended), tigetflag(extended) > 0) << extended;
  }
  EXPECT_EQ(entry.number(Number::kMaxColors), tigetnum("colors"));
  // Off a terminal, the library's size is the entry's, or 24 x 80 where it has none.
  const auto orElse = [](int value, int fallback) { return value > 0 ? value : fallback; };
  EXPECT_EQ(orElse(entry.number(Number::kLines), 24), tigetnum("lines"));
  EXPECT_EQ(orElse(entry.number(Number::kColumns), 80), tigetnum("cols"));
  for (std::size_t i = 0; i < std::size(kTexts); ++i) {
    const char* library = tigetstr(kTextNames[i]);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the library's mark of a cancelled string.
    const bool libraryHas = library != nullptr && library != reinterpret_cast<const char*>(-1);
    const std::optional<std::string_view> program = entry.text(kTexts[i]);
    ASSERT_EQ(program.has_value(), libraryHas) << kTextNames[i];
    if (libraryHas) {
      EXPECT_EQ(*program, library) << kTextNames[i];
    }
  }
}

// The parameterised capabilities filled in by the program and by the library.
void expectFillingsAsTheLibrarys(const TerminfoEntry& entry) {
  // Each terminal has variables of its own, as each terminal the library sets up.
  StaticVariables variables{};
  for (const Filling& filling : kFillings) {
    const std::optional<std::string_view> pattern = entry.text(filling.text);
    // The library takes a parameter shown with %s or %l for a string: not one the program
    // fills.
    if (!pattern || pattern->find("%s") != std::string_view::npos ||
        pattern->find("%l") != std::string_view::npos) {
      continue;
    }
    const std::string text(*pattern);
    for (const auto& [a, b] : filling.values) {
      EXPECT_EQ(programFilled(text, a, b, variables), libraryFilled(text.c_str(), a, b))
          << text << " with " << a << ", " << b;
    }
  }
}

TEST(TerminfoEntry, EveryInstalledEntryReadsAsTheLibraryReadsIt) {
  const std::set<std::string> names = installedNames();
  ASSERT_GT(names.size(), 10u) << "no terminfo database on this machine";
  const TerminfoPlaces systemOnly{nullptr, nullptr, nullptr, true};
  const int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  int compared = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::optional<TerminfoEntry> entry = findTerminfoEntry(name, systemOnly);
    if (!entry || entry->flag(Flag::kGenericType) || entry->flag(Flag::kHardCopy)) {
      EXPECT_TRUE(libraryRefuses(name, fd)) << "the program refuses it, the library takes it";
      continue;
    }
    int status = 0;
    ASSERT_EQ(setupterm(name.c_str(), fd, &status), OK);
    ++compared;
    expectCapabilitiesAsTheLibrarys(*entry);
    expectFillingsAsTheLibrarys(*entry);
    del_curterm(cur_term);
  }
  close(fd);
  EXPECT_GT(compared, 10);
}

// The language of parameters where it is easy to get wrong: the termcap form without %p and
// its %i, a zero character, division by zero, the flags of a number, nested conditions,
// variables (the static ones keep their value into the next filling), an empty stack.
TEST(TerminfoEntry, ParametersFillAsTheLibraryFillsThem) {
  const char* patterns[] = {
      "\x1b[%i%p1%d;%p2%dH",
      "\x1b[%i%d;%dH",
      "\x1b=%p1%' '%+%c%p2%' '%+%c",
      "%p1%c%p2%c",
      "%d%d%d",
      "%i%i%p1%d",
      "%p1%{300}%+%c",
      "%p1%{0}%/%d%p1%{0}%m%d",
      "%p1%5d|%p1%:-5d|%p1%05d|%p1%.3d|%p1%#x|%p1% d",
      "%p1%-5d",
      "%p1%:+d",
      "%p1%10001d|%p1%3.2.1d",
      "%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
      "%?%p1%t%?%p2%tA%eB%;%eC%;",
      "%?%p2%t%?%p1%tA%eB%;%eC%;",
      "%?%p1%{5}%=%tfive%;",
      "%p1%Pa%ga%ga%*%d",
      "%ga%d%p1%Pa",
      "%gZ%d%p2%PZ",
      "%p1%p2%A%d%p1%{0}%O%d%p1%!%d%p1%~%d",
      "%p1%p2%&%d%p1%p2%|%d%p1%p2%^%d%p2%p1%>%d",
      "%{65}%c%'B'%c%%",
      "%+%d",
      "%p0%d%p9%d",
      "%s|%5s|%l%d",
      "x%",
      "%?%p1%t%e",
      "%",
      "%{12",
      "%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%p1%d%d",
      "%+%c|%d",
      "%{5}%{6}%d|%d|%d|%d",
      "%p0%d|%d|%d",
      "%?%{1}%t%d|%d|%d%;",
  };
  const std::pair<long, long> values[] = {{0, 0}, {5, 7}, {-3, 2}, {255, 1000}};
  // Twice through, so that a static variable set in the first round is read in the second.
  StaticVariables variables{};
  for (int round = 0; round < 2; ++round) {
    for (const char* pattern : patterns) {
      for (const auto& [a, b] : values) {
        EXPECT_EQ(programFilled(pattern, a, b, variables), libraryFilled(pattern, a, b))
            << pattern << " with " << a << ", " << b << " in round " << round;
      }
    }
  }
}

// The search, in a folder of its own: TERMINFO first, then ~/.terminfo, then each folder of
// TERMINFO_DIRS; a folder whose entry is no entry is passed over; a name that is no file name
// finds nothing. Each place holds another terminal's entry under the same name, so its cursor
// move tells which place was read.
TEST(TerminfoEntry, SearchFollowsTheEnvironmentsOrder) {
  const fs::path root = fs::temp_directory_path() / ("terminfo-search-" + std::to_string(getpid()));
  const TerminfoPlaces systemOnly{nullptr, nullptr, nullptr, true};
  const auto cursorMove = [&](const std::string& name) {
    const std::optional<TerminfoEntry> entry = findTerminfoEntry(name, systemOnly);
    return entry ? std::string(entry->text(Text::kCursorAddress).value_or("")) : std::string();
  };
  const auto place = [&](const fs::path& folder, const std::string& model) {
    fs::create_directories(folder / "q");
    for (const char* system : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
      const fs::path from = fs::path(system) / model.substr(0, 1) / model;
      if (fs::exists(from)) {
        fs::copy_file(from, folder / "q" / "qa-term");
        return;
      }
    }
    // No entry of that name: a file that is none.
    std::ofstream(folder / "q" / "qa-term") << "not a terminfo entry";
  };
  place(root / "env", "vt52");
  place(root / "home" / ".terminfo", "vt100");
  place(root / "dirs1", "no-such-terminal");
  place(root / "dirs2", "ansi");
  const std::string env = (root / "env").string(), home = (root / "home").string();
  const std::string dirs = (root / "nowhere").string() + ":" + (root / "dirs1").string() + ":" +
                           (root / "dirs2").string();
  struct Case {
    TerminfoPlaces places;
    std::string name;
    std::string model;  // empty where nothing is found
  };
  const Case cases[] = {
      {{env.c_str(), home.c_str(), dirs.c_str(), true}, "qa-term", "vt52"},
      {{nullptr, home.c_str(), dirs.c_str(), true}, "qa-term", "vt100"},
      {{"", nullptr, dirs.c_str(), true}, "qa-term", "ansi"},
      {{env.c_str(), home.c_str(), dirs.c_str(), false}, "qa-term", ""},
      {{env.c_str(), nullptr, nullptr, true}, "xterm", "xterm"},
      {{env.c_str(), nullptr, nullptr, true}, "q/qa-term", ""},
      {{env.c_str(), nullptr, nullptr, true}, "qa:term", ""},
      {{env.c_str(), nullptr, nullptr, true}, "..", ""},
      {{env.c_str(), nullptr, nullptr, true}, "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<TerminfoEntry> found = findTerminfoEntry(c.name, c.places);
    ASSERT_EQ(found.has_value(), !c.model.empty()) << c.name;
    if (found) {
      ASSERT_FALSE(cursorMove(c.model).empty()) << c.model;
      EXPECT_EQ(found->text(Text::kCursorAddress), cursorMove(c.model)) << c.name;
    }
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace qa::term
