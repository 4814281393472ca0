#include "frontends/terminal/terminfo_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qa::term {

namespace {

// The counts of standard capabilities, and the limits on an entry and its names.
constexpr int kStandardFlags = 44;
constexpr int kStandardNumbers = 39;
constexpr int kStandardTexts = 414;
constexpr std::size_t kMaxEntryBytes = 32768;
constexpr int kMaxNameBytes = 512;
// The compiled form with 16-bit numbers, and the one with 32-bit numbers.
constexpr int kMagic = 0432;
constexpr int kMagicWideNumbers = 01036;
// Folders searched after the environment's, and the one an empty element of TERMINFO_DIRS
// stands for.
constexpr const char* kSystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
constexpr const char* kDefaultFolder = "/etc/terminfo";

constexpr int kAbsent = -1;
constexpr int kCancelled = -2;

// Reads the compiled form front to back; a read past its end fails.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool skip(std::size_t count) {
    if (count > bytes_.size() - at_) return false;
    at_ += count;
    return true;
  }
  // A 16-bit count or offset, little-endian, 0 to 65535.
  static int word(const char* p) {
    return static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8);
  }
  // Reads `count` bytes; nullptr where fewer are left.
  const char* take(std::size_t count) {
    const char* p = bytes_.data() + at_;
    return skip(count) ? p : nullptr;
  }
  // The padding byte that puts what follows on an even offset: missing at the end is no fault.
  void alignAfter(int count) {
    if (count % 2 != 0) skip(1);
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

bool readNumbers(Reader& in, int count, int size, std::vector<int>& out) {
  const char* p = in.take(static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
  if (p == nullptr) return false;
  for (int i = 0; i < count; ++i, p += size) {
    if (size == 2) {
      // Signed: 0xFFFF is absent (-1), 0xFFFE cancelled (-2).
      out.push_back(static_cast<std::int16_t>(Reader::word(p)));
    } else {
      std::uint32_t value = 0;
      for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(p[k]);
      out.push_back(static_cast<std::int32_t>(value));
    }
  }
  return true;
}

// String offsets into `table`: an offset outside it, or a string without its end there, is
// taken as absent. Gives where each string starts, or -1 (absent) or -2 (cancelled).
std::vector<int> stringStarts(const char* offsets, int count, std::string_view table) {
  std::vector<int> starts;
  for (int i = 0; i < count; ++i) {
    const int raw = Reader::word(offsets + 2 * i);
    if (raw == 0xFFFF || raw >= 0x8000) {
      starts.push_back(raw == 0xFFFE ? kCancelled : kAbsent);
      continue;
    }
    const auto start = static_cast<std::size_t>(raw);
    const bool ended = start <= table.size() && table.find('\0', start) != std::string_view::npos;
    starts.push_back(ended ? raw : kAbsent);
  }
  return starts;
}

std::optional<std::string> stringAt(std::string_view table, int start) {
  if (start < 0) return std::nullopt;
  return std::string(table.data() + start);
}

// Where each string starts in the entry's bytes, -1 where it is absent or cancelled.
std::vector<int> placesIn(std::string_view bytes, std::string_view table,
                          const std::vector<int>& starts) {
  std::vector<int> places;
  places.reserve(starts.size());
  const auto tableAt = static_cast<int>(table.data() - bytes.data());
  for (const int start : starts) places.push_back(start >= 0 ? tableAt + start : -1);
  return places;
}

// Whether the environment may name the folders: not where the program runs with others'
// rights.
bool environmentTrusted() { return getuid() == geteuid() && getgid() == getegid(); }

// The file's first kMaxEntryBytes, in room for what it holds: an entry is a few kilobytes.
std::optional<std::string> readWhole(const std::string& path) {
  if (access(path.c_str(), R_OK) != 0) return std::nullopt;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  const bool sized = fstat(fd, &status) == 0 && status.st_size > 0;
  // A byte more than the file holds, so that the read which finds its end needs no more room.
  std::string bytes(
      sized ? std::min(static_cast<std::size_t>(status.st_size) + 1, kMaxEntryBytes) : 4096, '\0');
  std::size_t have = 0;
  for (;;) {
    const ssize_t n = read(fd, bytes.data() + have, bytes.size() - have);
    if (n <= 0) break;
    have += static_cast<std::size_t>(n);
    if (have < bytes.size()) continue;
    if (bytes.size() == kMaxEntryBytes) break;
    bytes.resize(std::min(bytes.size() * 2, kMaxEntryBytes));
  }
  close(fd);
  bytes.resize(have);
  return bytes;
}

bool isFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folders in the order they are searched, each once.
class Folders {
 public:
  void add(std::string folder) {
    if (folder.empty() || std::find(list_.begin(), list_.end(), folder) != list_.end()) return;
    list_.push_back(std::move(folder));
  }
  // A list of folders parted by ':', where an empty one stands for the system's first.
  void addEach(std::string_view folders) {
    for (;;) {
      const std::size_t colon = folders.find(':');
      const std::string_view item = folders.substr(0, colon);
      add(item.empty() ? std::string(kDefaultFolder) : std::string(item));
      if (colon == std::string_view::npos) return;
      folders.remove_prefix(colon + 1);
    }
  }
  const std::vector<std::string>& list() const { return list_; }

 private:
  std::vector<std::string> list_;
};

std::vector<std::string> searchedFolders(const TerminfoPlaces& places) {
  Folders folders;
  if (places.environmentTrusted) {
    if (places.terminfo != nullptr) folders.add(places.terminfo);
    if (places.home != nullptr) folders.add(std::string(places.home) + "/.terminfo");
    if (places.terminfoDirs != nullptr) folders.addEach(places.terminfoDirs);
  }
  for (const char* folder : kSystemFolders) folders.add(folder);
  return folders.list();
}

// The standard strings: their offsets, then the table they point into. Gives where each starts
// in `bytes`.
bool readTexts(std::string_view bytes, Reader& in, int count, int tableSize,
               std::vector<int>& out) {
  out.clear();
  if (count > 0) {
    const char* offsets = in.take(static_cast<std::size_t>(count) * 2);
    const char* table = offsets == nullptr ? nullptr : in.take(static_cast<std::size_t>(tableSize));
    if (table == nullptr) return false;
    const std::string_view strings(table, static_cast<std::size_t>(tableSize));
    out = placesIn(bytes, strings, stringStarts(offsets, count, strings));
  }
  out.resize(kStandardTexts, -1);
  return true;
}

// The booleans that the entry names itself, after the standard capabilities: their values,
// the numbers and strings' (read past), then one table with the strings and, after the last of
// them, every name. Nothing where that part is broken; none where the entry has no such part.
std::optional<std::vector<std::pair<std::string, bool>>> readExtendedFlags(Reader& in,
                                                                           int numberSize) {
  std::vector<std::pair<std::string, bool>> flags;
  const char* header = in.take(10);
  if (header == nullptr) return flags;
  const int count = Reader::word(header), numbers = Reader::word(header + 2);
  const int texts = Reader::word(header + 4), items = Reader::word(header + 6);
  const int tableSize = Reader::word(header + 8);
  const int names = count + numbers + texts;
  constexpr int kLimit = static_cast<int>(kMaxEntryBytes);
  if (count >= 0x8000 || numbers >= 0x8000 || texts >= 0x8000 || names >= kLimit / 2 ||
      items >= kLimit / 2 || tableSize >= kLimit) {
    return std::nullopt;
  }
  const char* values = in.take(static_cast<std::size_t>(count));
  if (values == nullptr) return std::nullopt;
  in.alignAfter(count);
  std::vector<int> ignored;
  if (!readNumbers(in, numbers, numberSize, ignored)) return std::nullopt;
  const char* offsets = in.take(static_cast<std::size_t>(texts + names) * 2);
  const char* table = offsets == nullptr ? nullptr : in.take(static_cast<std::size_t>(tableSize));
  if (table == nullptr) return std::nullopt;
  const std::string_view strings(table, static_cast<std::size_t>(tableSize));
  const std::vector<int> valueStarts = stringStarts(offsets, texts, strings);
  std::size_t namesFrom = 0;
  const auto last =
      std::find_if(valueStarts.rbegin(), valueStarts.rend(), [](int start) { return start >= 0; });
  if (last != valueStarts.rend()) {
    namesFrom = static_cast<std::size_t>(*last) + std::strlen(strings.data() + *last) + 1;
  }
  const std::string_view nameTable = strings.substr(std::min(namesFrom, strings.size()));
  const std::vector<int> nameStarts = stringStarts(offsets + 2 * texts, names, nameTable);
  for (int i = 0; i < count; ++i) {
    flags.emplace_back(stringAt(nameTable, nameStarts[static_cast<std::size_t>(i)]).value_or(""),
                       static_cast<signed char>(values[i]) > 0);
  }
  return flags;
}

}  // namespace

std::optional<TerminfoEntry> TerminfoEntry::parse(std::string compiled) {
  TerminfoEntry entry;
  entry.bytes_ = std::move(compiled);
  const std::string_view bytes = entry.bytes_;
  Reader in(bytes);
  const char* header = in.take(12);
  if (header == nullptr) return std::nullopt;
  const int magic = Reader::word(header);
  const int numberSize = magic == kMagic ? 2 : magic == kMagicWideNumbers ? 4 : 0;
  if (numberSize == 0) return std::nullopt;
  const int nameSize = Reader::word(header + 2), flagCount = Reader::word(header + 4);
  const int numberCount = Reader::word(header + 6), textCount = Reader::word(header + 8);
  const int tableSize = Reader::word(header + 10);
  // A count read as a negative 16-bit number is no count.
  if (nameSize >= 0x8000 || flagCount > kStandardFlags || numberCount > kStandardNumbers ||
      textCount > kStandardTexts || tableSize >= 0x8000) {
    return std::nullopt;
  }
  // The names: a short read is filled out, not refused.
  in.skip(std::min<std::size_t>(static_cast<std::size_t>(std::min(nameSize, kMaxNameBytes)),
                                in.left()));

  const char* flags = in.take(static_cast<std::size_t>(flagCount));
  if (flags == nullptr) return std::nullopt;
  entry.flags_.assign(kStandardFlags, false);
  for (int i = 0; i < flagCount; ++i) {
    entry.flags_[static_cast<std::size_t>(i)] = static_cast<signed char>(flags[i]) > 0;
  }
  in.alignAfter(nameSize + flagCount);

  if (!readNumbers(in, numberCount, numberSize, entry.numbers_)) return std::nullopt;
  entry.numbers_.resize(kStandardNumbers, kAbsent);

  if (!readTexts(bytes, in, textCount, tableSize, entry.texts_)) return std::nullopt;
  in.alignAfter(tableSize);
  std::optional<std::vector<std::pair<std::string, bool>>> extended =
      readExtendedFlags(in, numberSize);
  if (!extended) return std::nullopt;
  entry.extendedFlags_ = std::move(*extended);
  return entry;
}

bool TerminfoEntry::flag(terminfo::Flag which) const {
  return flags_[static_cast<std::size_t>(which)];
}

bool TerminfoEntry::extendedFlag(std::string_view name) const {
  for (const auto& [flagName, set] : extendedFlags_) {
    if (flagName == name) return set;
  }
  return false;
}

int TerminfoEntry::number(terminfo::Number which) const {
  const int value = numbers_[static_cast<std::size_t>(which)];
  return value >= 0 ? value : kAbsent;
}

std::optional<std::string_view> TerminfoEntry::text(terminfo::Text which) const {
  const int start = texts_[static_cast<std::size_t>(which)];
  if (start < 0) return std::nullopt;
  return std::string_view(bytes_.data() + start);
}

TerminfoPlaces terminfoPlacesFromEnvironment() {
  return {std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS"),
          environmentTrusted()};
}

std::optional<TerminfoEntry> findTerminfoEntry(std::string_view name,
                                               const TerminfoPlaces& places) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/:") != std::string_view::npos) {
    return std::nullopt;
  }
  for (const std::string& folder : searchedFolders(places)) {
    if (!isFolder(folder)) continue;
    const std::string path = folder + "/" + name.front() + "/" + std::string(name);
    if (path.size() > PATH_MAX) continue;
    std::optional<std::string> bytes = readWhole(path);
    if (!bytes) continue;
    if (std::optional<TerminfoEntry> entry = TerminfoEntry::parse(std::move(*bytes))) {
      return entry;
    }
  }
  return std::nullopt;
}

namespace {

constexpr int kParameters = 9;
constexpr std::size_t kStackDepth = 20;

// A %-sequence's printf part ("%:-5d", "%02x"): the format to print with, and where the letter
// that ends it stands.
struct Format {
  std::string printfFormat;
  std::size_t end;
};

bool endsFormat(char c) {
  return c == 'c' || c == 'd' || c == 'o' || c == 'x' || c == 'X' || c == 's';
}

// The flags, width and precision after a '%', up to the letter that ends them. A '-' is a flag
// only after ':' (else it is the subtraction); a width or precision past 10000, or a second '.',
// drops them all.
Format parseFormat(std::string_view s, std::size_t at) {
  std::string printfFormat = "%";
  bool allowMinus = false, dot = false, error = false;
  int value = 0;
  for (; at < s.size() && !endsFormat(s[at]); ++at) {
    const char c = s[at];
    if (c == ':') {
      allowMinus = true;
      continue;
    }
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (c != '.' && c != '#' && c != ' ' && !(c == '-' && allowMinus) && !digit) break;
    printfFormat += c;
    if (c == '.') {
      error = error || dot;
      dot = true;
      value = 0;
    } else if (digit) {
      value = value * 10 + (c - '0');
      error = error || value > 10000;
    }
  }
  if (at < s.size() && endsFormat(s[at])) printfFormat += s[at];
  if (error) printfFormat = std::string("%") + (at < s.size() ? s[at] : '\0');
  return {printfFormat, at};
}

// The highest parameter that a %p names (0 where none does). A capability that names none
// takes its parameters from the stack in the termcap way ("\E[%d;%dH"): the first two stand
// there, the first on top.
int highestParameter(std::string_view s) {
  int highest = 0;
  for (std::size_t at = 0; at < s.size(); ++at) {
    if (s[at] != '%') continue;
    at = parseFormat(s, at + 1).end;
    if (at + 1 >= s.size()) break;
    if (s[at] == 'p') {
      const int i = s[++at] - '0';
      if (i >= 0 && i <= kParameters) highest = std::max(highest, i);
    } else if (s[at] == 'P' || s[at] == 'g') {
      ++at;
    } else if (s[at] == '\'') {
      at += 2;
    }
  }
  return highest;
}

bool isBinary(char op) { return std::strchr("+-*/mAO&|^=<>", op) != nullptr; }

int binary(char op, int x, int y) {
  switch (op) {
    case '+':
      return x + y;
    case '-':
      return x - y;
    case '*':
      return x * y;
    case '/':
      return y != 0 ? x / y : 0;
    case 'm':
      return y != 0 ? x % y : 0;
    case 'A':
      return static_cast<int>(x != 0 && y != 0);
    case 'O':
      return static_cast<int>(x != 0 || y != 0);
    case '&':
      return x & y;
    case '|':
      return x | y;
    case '^':
      return x ^ y;
    case '=':
      return static_cast<int>(x == y);
    case '<':
      return static_cast<int>(x < y);
    default:
      return static_cast<int>(x > y);
  }
}

// One filling of a capability: the stack, the variables, the output.
class Filling {
 public:
  Filling(std::string_view pattern, const std::array<long, 9>& parameters,
          StaticVariables& variables)
      : s_(pattern), param_(parameters), statics_(variables) {
    termcapStyle_ = highestParameter(s_) == 0;
    if (termcapStyle_) {
      push(static_cast<int>(param_[1]));
      push(static_cast<int>(param_[0]));
    }
  }

  std::string run() {
    for (at_ = 0; at_ < s_.size(); ++at_) {
      if (s_[at_] == '%') {
        const Format format = parseFormat(s_, at_ + 1);
        at_ = format.end;
        if (at_ >= s_.size()) break;
        step(format);
      } else {
        put(static_cast<unsigned char>(s_[at_]));
      }
    }
    return out_;
  }

 private:
  void push(int value) {
    if (depth_ < kStackDepth) stack_[depth_++] = value;
  }
  // An empty stack gives 0.
  int pop() { return depth_ > 0 ? stack_[--depth_] : 0; }
  // A zero character goes out as 0200, which terminals take for a NUL.
  void put(int c) { out_.push_back(static_cast<char>(c == 0 ? 0200 : c)); }
  // The character after the operator, which it names (a parameter, a variable, a constant).
  char operand() { return ++at_ < s_.size() ? s_[at_] : '\0'; }

  template <typename Value>
  void print(const Format& format, Value value) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, format.printfFormat.c_str(), value);
    if (n > 0) out_.append(text, std::min(static_cast<std::size_t>(n), sizeof text - 1));
  }

  void step(const Format& format) {
    const char op = s_[at_];
    if (isBinary(op)) {
      const int y = pop();
      const int x = pop();
      push(binary(op, x, y));
      return;
    }
    switch (op) {
      case '%':
        put('%');
        break;
      case 'd':
      case 'o':
      case 'x':
      case 'X':
        print(format, pop());
        break;
      case 'c':
        put(pop());
        break;
      // The program fills in numbers only: a string taken from the stack is an empty one.
      case 's':
        pop();
        print(format, "");
        break;
      case 'l':
        pop();
        push(0);
        break;
      case '!':
        push(static_cast<int>(pop() == 0));
        break;
      case '~':
        push(~pop());
        break;
      case 'i':
        countFromOne();
        break;
      case 't':
        if (pop() == 0) skipBranch(true);
        break;
      case 'e':
        skipBranch(false);
        break;
      default:
        stepWithOperand(op);
        break;
    }
  }

  void stepWithOperand(char op) {
    switch (op) {
      case 'p': {
        const int i = operand() - '1';
        if (i >= 0 && i < kParameters) push(static_cast<int>(param_[static_cast<std::size_t>(i)]));
        break;
      }
      case 'P': {
        const char v = operand();
        if (v >= 'A' && v <= 'Z') statics_[static_cast<std::size_t>(v - 'A')] = pop();
        if (v >= 'a' && v <= 'z') dynamics_[static_cast<std::size_t>(v - 'a')] = pop();
        break;
      }
      case 'g': {
        const char v = operand();
        if (v >= 'A' && v <= 'Z') push(statics_[static_cast<std::size_t>(v - 'A')]);
        if (v >= 'a' && v <= 'z') push(dynamics_[static_cast<std::size_t>(v - 'a')]);
        break;
      }
      case '\'':
        push(static_cast<unsigned char>(operand()));
        ++at_;
        break;
      case '{': {
        int number = 0;
        while (at_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_ + 1])) != 0) {
          number = number * 10 + (s_[++at_] - '0');
        }
        ++at_;
        push(number);
        break;
      }
      default:
        break;
    }
  }

  // The first two parameters count from 1, once; in the termcap way they already stand on the
  // stack, where they are counted too.
  void countFromOne() {
    if (incremented_) return;
    incremented_ = true;
    ++param_[0];
    ++param_[1];
    if (termcapStyle_) {
      stack_[0] = static_cast<int>(param_[0]);
      stack_[1] = static_cast<int>(param_[1]);
    }
  }

  // To the %e or %; that ends the branch not taken (only %; for an else part), at its level.
  void skipBranch(bool stopAtElse) {
    int level = 0;
    for (++at_; at_ < s_.size(); ++at_) {
      if (s_[at_] != '%' || ++at_ >= s_.size()) continue;
      const char c = s_[at_];
      if (c == '?') ++level;
      if ((c == ';' && level-- == 0) || (c == 'e' && stopAtElse && level == 0)) return;
    }
  }

  std::string_view s_;
  std::array<long, kParameters> param_;
  StaticVariables& statics_;
  std::array<int, 26> dynamics_{};
  std::array<int, kStackDepth> stack_{};
  std::size_t depth_ = 0;
  std::size_t at_ = 0;
  bool termcapStyle_ = false;
  bool incremented_ = false;
  std::string out_;
};

}  // namespace

std::string fillParameters(std::string_view pattern, const std::array<long, 9>& parameters,
                           StaticVariables& variables) {
  return Filling(pattern, parameters, variables).run();
}

}  // namespace qa::term
