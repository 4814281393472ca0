#include "frontends/terminal/key_decoder.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "console/alt_keys.h"
#include "console/cp437.h"
#include "console/utf8.h"
#include "frontends/terminal/csi_parameters.h"

namespace qa::term {

namespace {

constexpr unsigned char kEscByte = 27;
constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kCtrlZ = 26;
constexpr unsigned char kDelByte = 127;
constexpr unsigned char kBell = 7;
constexpr unsigned char kCancel = 24;
// The 8-bit controls, 0x80 to 0x9f, are Esc and a byte 0x40 lower; 0x9c ends a string.
constexpr unsigned char kFirstC1 = 0x80;
constexpr unsigned char kLastC1 = 0x9f;
constexpr unsigned char kC1Offset = 0x40;
constexpr unsigned char kStringTerminator = 0x9c;
// U+0080 to U+009F in UTF-8: 0xc2, then the control's own byte.
constexpr unsigned char kUtf8C1Lead = 0xc2;
// Shift+Tab has no character on a PC; its scan code is the Tab key's.
constexpr std::uint8_t kBackTab = 15;

// How many UTF-8 continuation bytes are due after `c`, of which `due` were due before it.
int continuationsAfter(unsigned char c, int due) {
  if (due > 0 && (c & 0xC0) == 0x80) return due - 1;
  if (c >= 0xF0) return 3;
  if (c >= 0xE0) return 2;
  if (c >= 0xC0) return 1;
  return 0;
}

KeyEvent charKey(unsigned char code) { return {KeyEvent::Kind::Key, Key::character(code)}; }
KeyEvent scanKey(int scan) {
  return {KeyEvent::Kind::Key, Key::extended(static_cast<std::uint8_t>(scan))};
}

// What the bytes at the start of the input came to: `used` bytes, the key they made, if any,
// and what follows from them. `used` 0: the sequence is cut off and may go on in bytes still
// to come.
enum class Then { Nothing, Reply, String, SkipCsi };
struct Step {
  std::size_t used = 0;
  std::optional<KeyEvent> event;
  Then then = Then::Nothing;
};
constexpr std::size_t kCutOff = 0;

Step key(std::size_t used, KeyEvent event) { return {used, event}; }
Step noKey(std::size_t used) { return {used, std::nullopt}; }
Step cutOff() { return {kCutOff, std::nullopt}; }
Step reply(std::size_t used) { return {used, std::nullopt, Then::Reply}; }
// An Esc that starts no sequence is the Esc key; the bytes after it are keys of their own.
Step loneEsc() { return key(1, charKey(keys::kEsc)); }
// Alt with a digit or a letter is a key of its own; with anything else it is Esc, then the key.
Step altKey(char c) {
  const std::uint8_t scan = keys::altScanCode(static_cast<unsigned char>(c));
  return scan != 0 ? key(2, scanKey(scan)) : loneEsc();
}

// The "ESC [ n ~" keys of xterm, the Linux console, screen and rxvt, by n.
int tildeScan(int n) {
  switch (n) {
    case 1:
    case 7:
      return keys::kHome;
    case 2:
      return keys::kInsert;
    case 3:
      return keys::kDelete;
    case 4:
    case 8:
      return keys::kEnd;
    case 5:
      return keys::kPageUp;
    case 6:
      return keys::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return keys::kF1 + (n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return keys::kF1 + 5 + (n - 17);
    case 23:
      return keys::kF11;
    case 24:
      return keys::kF12;
    default:
      return -1;
  }
}

// The final letter of "ESC [ A" and "ESC O A" style keys; -1 for none.
int letterScan(char c) {
  switch (c) {
    case 'A':
    case 'a':
      return keys::kUp;
    case 'B':
    case 'b':
      return keys::kDown;
    case 'C':
    case 'c':
      return keys::kRight;
    case 'D':
    case 'd':
      return keys::kLeft;
    case 'H':
      return keys::kHome;
    case 'F':
      return keys::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return keys::kF1 + (c - 'P');
    case 'Z':
      return kBackTab;
    default:
      return -1;
  }
}

// The keypad in application mode sends "ESC O" and a letter for each key that has a character.
int keypadChar(char c) {
  if (c >= 'p' && c <= 'y') return '0' + (c - 'p');
  switch (c) {
    case 'M':
      return keys::kEnter;
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    default:
      return -1;
  }
}

// "ESC O" and a letter, with modifier digits between: the cursor keys and F1 to F4 in
// application mode, and the keypad's characters.
Step decodeSs3(std::string_view in) {
  std::size_t i = 2;
  while (i < in.size() && in[i] >= '0' && in[i] <= '9') ++i;  // modifiers, ignored
  if (i >= in.size()) return cutOff();
  if (const int scan = letterScan(in[i]); scan >= 0 && in[i] != 'Z') {
    return key(i + 1, scanKey(scan));
  }
  if (const int ch = keypadChar(in[i]); ch >= 0) {
    return key(i + 1, charKey(static_cast<unsigned char>(ch)));
  }
  return noKey(i + 1);
}

// The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
Step decodeLinuxFunctionKey(std::string_view in) {
  if (in.size() < 4) return cutOff();
  if (in[3] >= 'A' && in[3] <= 'E') return key(4, scanKey(keys::kF1 + (in[3] - 'A')));
  return noKey(4);
}

bool inRange(char c, unsigned char low, unsigned char high) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= low && byte <= high;
}
bool isParameterByte(char c) { return inRange(c, 0x30, 0x3F); }
bool isIntermediateByte(char c) { return inRange(c, 0x20, 0x2F); }
bool isFinalByte(char c) { return inRange(c, 0x40, 0x7E); }

// A control sequence, "ESC [": parameters, intermediates, one final byte, as far as it goes.
struct Csi {
  enum class End { Final, CutOff, Broken, TooLong };
  End end = End::CutOff;
  // Bytes up to and with the final byte; for a broken one, up to the byte that broke it.
  std::size_t length = 0;
  unsigned char finalByte = 0;
  // The first number among the parameters, 0 for none.
  int first = 0;
  bool hasParameters = false;
  // Answers to queries ("ESC [ ? ...") and mouse reports carry a private marker.
  bool privateMarker = false;
};

// `final`: no more bytes will come, so a '$' at the end is rxvt's.
Csi scanCsi(std::string_view in, bool final) {
  Csi csi;
  const std::size_t limit = std::min(in.size(), kMaxSequence);
  std::size_t i = 2;
  while (i < limit && isParameterByte(in[i])) ++i;
  csi.hasParameters = i > 2;
  const CsiParameters parameters = readCsiParameters(in.substr(2, i - 2));
  csi.privateMarker = parameters.marker != 0;
  csi.first = parameters.at(0);
  // rxvt ends its shifted keys in '$', which elsewhere comes before a final byte.
  if (i < limit && in[i] == '$' && !csi.privateMarker &&
      (i + 1 < in.size() ? !isFinalByte(in[i + 1]) : final)) {
    return {Csi::End::Final, i + 1, '$', csi.first, csi.hasParameters, false};
  }
  while (i < limit && isIntermediateByte(in[i])) ++i;
  if (i >= limit) {
    csi.end = in.size() >= kMaxSequence ? Csi::End::TooLong : Csi::End::CutOff;
  } else if (!isFinalByte(in[i])) {
    csi.end = Csi::End::Broken;
    csi.length = i;
  } else {
    csi.end = Csi::End::Final;
    csi.length = i + 1;
    csi.finalByte = static_cast<unsigned char>(in[i]);
  }
  return csi;
}

// The key a whole control sequence names, -1 for none. The first number names the key of the
// "ESC [ n ~" kind; the others are modifiers.
int csiScan(const Csi& csi) {
  if (csi.privateMarker) return -1;
  switch (csi.finalByte) {
    case '~':
    case '^':
    case '@':
    case '$':
      return tildeScan(csi.first);
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      // rxvt's shifted arrows; with parameters these letters answer queries instead.
      return csi.hasParameters ? -1 : letterScan(static_cast<char>(csi.finalByte));
    default:
      return letterScan(static_cast<char>(csi.finalByte));
  }
}

// An X10 mouse report: "ESC [ M" and three bytes of button and place.
constexpr std::size_t kX10Report = 6;

Step decodeCsi(std::string_view in, bool final) {
  const Csi csi = scanCsi(in, final);
  switch (csi.end) {
    case Csi::End::CutOff:
      return cutOff();
    case Csi::End::TooLong:
      return {kMaxSequence, std::nullopt, Then::SkipCsi};
    case Csi::End::Broken:
      // A byte that belongs to no sequence ends it; that byte is decoded anew.
      return noKey(csi.length);
    case Csi::End::Final:
      break;
  }
  if (csi.finalByte == 'M' && csi.length == 3) {
    return in.size() < kX10Report ? cutOff() : noKey(kX10Report);
  }
  if (const int scan = csiScan(csi); scan >= 0) return key(csi.length, scanKey(scan));
  return reply(csi.length);
}

// The bytes from an Esc on: one of the sequences above, the start of a string, Alt with a key,
// or the Esc key itself. `stringWelcome`: ESC P, ESC X, ESC ^ and ESC _ begin a string.
// `final`: no more bytes will come.
Step decodeEscape(std::string_view in, bool stringWelcome, bool final) {
  if (in.size() < 2) return cutOff();
  switch (in[1]) {
    case 'O':
      return decodeSs3(in);
    case '[':
      return in.size() >= 3 && in[2] == '[' ? decodeLinuxFunctionKey(in) : decodeCsi(in, final);
    case ']':
      return {2, std::nullopt, Then::String};
    case 'P':
    case 'X':
    case '^':
    case '_':
      if (stringWelcome) return {2, std::nullopt, Then::String};
      return altKey(in[1]);
    default:
      return altKey(in[1]);
  }
}

// A sequence still cut off when waiting ends: a lone Esc is the Esc key, "ESC O" is Alt+O, and
// the start of a longer sequence types nothing.
Step giveUpEscape(std::string_view in) {
  if (in.size() == 1) return loneEsc();
  if (in.size() == 2 && in[1] == 'O') return altKey('O');
  return noKey(in.size());
}

// One UTF-8 character as the CP437 character that shows it; characters the PC cannot show
// and refused forms type nothing. The byte that broke a character is decoded anew.
Step decodeUtf8(std::string_view in) {
  const Utf8Char c = firstUtf8Char(in);
  switch (c.kind) {
    case Utf8Char::Kind::CutOff:
      return cutOff();
    case Utf8Char::Kind::Refused:
      return noKey(c.length);
    case Utf8Char::Kind::Valid:
      break;
  }
  const int code = unicodeToCp437(c.codePoint);
  return code > 0 ? key(c.length, charKey(static_cast<unsigned char>(code))) : noKey(c.length);
}

// A terminal that does not send UTF-8 sends Latin-1, whose codes are Unicode's.
Step decodeLatin1(unsigned char c) {
  const int code = unicodeToCp437(c);
  return code > 0 ? key(1, charKey(static_cast<unsigned char>(code))) : noKey(1);
}

// A byte below 128 that starts no sequence.
Step decodePlainByte(unsigned char c, bool afterCarriageReturn) {
  switch (c) {
    case kCtrlC:
      return key(1, {KeyEvent::Kind::Interrupt, {}});
    case kCtrlZ:
      return key(1, {KeyEvent::Kind::Suspend, {}});
    case '\r':
      return key(1, charKey(keys::kEnter));
    case '\n':
      // Pasted text may end its lines in LF or CR LF; either is one Enter.
      return afterCarriageReturn ? noKey(1) : key(1, charKey(keys::kEnter));
    case kDelByte:
      return key(1, charKey(keys::kBackspace));
    case 0:
      return noKey(1);  // Ctrl+Space sends byte 0, which types no character
    default:
      return key(1, charKey(c));
  }
}

}  // namespace

std::string describe(const KeyEvent& event) {
  switch (event.kind) {
    case KeyEvent::Kind::Interrupt:
      return "Interrupt";
    case KeyEvent::Kind::Suspend:
      return "Suspend";
    case KeyEvent::Kind::Key:
      break;
  }
  return describe(event.key);
}

std::vector<KeyEvent> KeyDecoder::feed(std::string_view bytes, std::int64_t nowMicros) {
  freshFrom_ = held_.size();
  held_.append(bytes);
  std::vector<KeyEvent> out = run(false);
  if (pending()) heldSince_ = nowMicros;
  return out;
}

std::int64_t KeyDecoder::heldUntil() const {
  if (awaiting_ && mode_ == Mode::Keys && !held_.empty() &&
      static_cast<unsigned char>(held_[0]) == kEscByte) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return heldSince_ + kEscapeDelayMicros;
}

std::vector<KeyEvent> KeyDecoder::expire(std::int64_t nowMicros) {
  if (!pending() || nowMicros < heldUntil()) return {};
  return flush();
}

std::vector<KeyEvent> KeyDecoder::flush() { return run(true); }

std::vector<std::string> KeyDecoder::takeReplies() { return std::exchange(replies_, {}); }

void KeyDecoder::keepReply(std::string_view reply) {
  if (awaiting_ && replies_.size() < kMaxReplies) replies_.emplace_back(reply);
}

std::vector<KeyEvent> KeyDecoder::run(bool final) {
  std::vector<KeyEvent> out;
  std::size_t pos = 0;
  while (pos < held_.size()) {
    std::size_t used = 0;
    const Mode before = mode_;
    switch (mode_) {
      case Mode::Keys:
        used = decodeKeyAt(pos, final, out);
        break;
      case Mode::String:
        used = readString(pos, final, out);
        break;
      case Mode::SkipCsi:
        used = skipCsi(pos);
        break;
    }
    // Nothing used and still reading the same: the rest is still to come. (A string that ends
    // unfinished at an Esc uses nothing; the Esc starts the next sequence.)
    if (used == kCutOff && mode_ == before) break;
    pos += used;
  }
  held_.erase(0, pos);
  freshFrom_ = 0;
  if (final) {
    if (mode_ == Mode::String) dropString(out);
    mode_ = Mode::Keys;
  }
  return out;
}

bool KeyDecoder::widenC1At(std::size_t pos) {
  if (!awaiting_) return false;
  const std::string_view in = std::string_view(held_).substr(pos);
  const auto first = static_cast<unsigned char>(in[0]);
  std::size_t length = 0;
  unsigned char control = 0;
  if (first >= kFirstC1 && first <= kLastC1) {
    // In UTF-8 such a byte never begins a character; in Latin-1 it is no character.
    length = 1;
    control = first;
  } else if (utf8_ && first == kUtf8C1Lead && in.size() >= 2 &&
             static_cast<unsigned char>(in[1]) >= kFirstC1 &&
             static_cast<unsigned char>(in[1]) <= kLastC1) {
    length = 2;
    control = static_cast<unsigned char>(in[1]);
  } else {
    return false;
  }
  const char widened[] = {static_cast<char>(kEscByte), static_cast<char>(control - kC1Offset)};
  held_.replace(pos, length, widened, 2);
  if (freshFrom_ > pos) freshFrom_ += 2 - length;
  return true;
}

std::size_t KeyDecoder::decodeKeyAt(std::size_t pos, bool final, std::vector<KeyEvent>& out) {
  widenC1At(pos);
  const std::string_view in = std::string_view(held_).substr(pos);
  const auto c = static_cast<unsigned char>(in[0]);
  const bool afterCr = afterCarriageReturn_;
  afterCarriageReturn_ = false;
  Step step;
  if (c == kEscByte) {
    // A string's introducer with more of the string behind it in the same read.
    const bool stringFollows = in.size() > 2 && pos + 1 >= freshFrom_ &&
                               static_cast<unsigned char>(in[2]) >= 0x20 && in[2] != kDelByte;
    step = decodeEscape(in, awaiting_ || stringFollows, final);
    if (step.used == kCutOff && final) step = giveUpEscape(in);
  } else if (c >= 0x80) {
    step = utf8_ ? decodeUtf8(in) : decodeLatin1(c);
    // Given up on, a cut-off character is dropped whole.
    if (step.used == kCutOff && final) step = noKey(in.size());
  } else {
    step = decodePlainByte(c, afterCr);
    afterCarriageReturn_ = c == '\r';
  }
  if (step.event) out.push_back(*step.event);
  switch (step.then) {
    case Then::Nothing:
      break;
    case Then::Reply:
      keepReply(in.substr(0, step.used));
      break;
    case Then::String:
      mode_ = Mode::String;
      string_.assign(in.substr(0, step.used));
      stringLength_ = step.used;
      continuationsDue_ = 0;
      break;
    case Then::SkipCsi:
      mode_ = Mode::SkipCsi;
      break;
  }
  return step.used;
}

std::size_t KeyDecoder::readString(std::size_t pos, bool final, std::vector<KeyEvent>& out) {
  const std::string_view in = std::string_view(held_).substr(pos);
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (const std::optional<std::size_t> used = stringControlAt(in, i, final, out)) return *used;
    if (++stringLength_ > kLongestString) {
      mode_ = Mode::Keys;
      string_.clear();
      return i;
    }
    const auto c = static_cast<unsigned char>(in[i]);
    if (string_.size() <= kMaxReply) string_.push_back(static_cast<char>(c));
    continuationsDue_ = continuationsAfter(c, continuationsDue_);
  }
  return in.size();
}

std::optional<std::size_t> KeyDecoder::stringControlAt(std::string_view in, std::size_t i,
                                                       bool final, std::vector<KeyEvent>& out) {
  const auto c = static_cast<unsigned char>(in[i]);
  if (c == kEscByte) return stringEscape(in, i, final);
  if (c == kBell) {
    endString("\a");
    return i + 1;
  }
  if (const std::size_t terminator = stringTerminatorAt(in, i, final); terminator > 0) {
    if (i + terminator > in.size()) return i;  // the rest of it is still to come
    endString("\x1b\\");
    return i + terminator;
  }
  // No reply holds a Ctrl+C: the learner typed it, maybe into a string that never ends.
  if (c == kCtrlC) out.push_back({KeyEvent::Kind::Interrupt, {}});
  if (c == kCancel || c == kCtrlZ || c == kCtrlC) {
    mode_ = Mode::Keys;
    string_.clear();
    return i + 1;
  }
  return std::nullopt;
}

std::size_t KeyDecoder::stringTerminatorAt(std::string_view in, std::size_t i, bool final) const {
  if (!awaiting_) return 0;
  const auto c = static_cast<unsigned char>(in[i]);
  if (utf8_ && c == kUtf8C1Lead) {
    if (i + 1 == in.size()) return final ? 0 : 2;
    return static_cast<unsigned char>(in[i + 1]) == kStringTerminator ? 2 : 0;
  }
  // In UTF-8 the byte may be the last of a character of the string's text.
  return c == kStringTerminator && (!utf8_ || continuationsDue_ == 0) ? 1 : 0;
}

std::size_t KeyDecoder::stringEscape(std::string_view in, std::size_t i, bool final) {
  if (i + 1 == in.size()) return final ? in.size() : i;
  // ESC \ ends the string; an Esc before anything else ends it unfinished and begins a
  // sequence of its own.
  if (in[i + 1] == '\\') {
    endString("\x1b\\");
    return i + 2;
  }
  mode_ = Mode::Keys;
  string_.clear();
  return i;
}

void KeyDecoder::endString(std::string_view end) {
  mode_ = Mode::Keys;
  // A string cut short by the bound is no reply.
  if (string_.size() <= kMaxReply) keepReply(string_ + std::string(end));
  string_.clear();
}

void KeyDecoder::dropString(std::vector<KeyEvent>& out) {
  // Only the introducer, and the waiting is over: a person typed Alt with the key.
  if (string_.size() == 2 && string_[1] != ']') {
    const Step step = altKey(string_[1]);
    if (step.event) out.push_back(*step.event);
    if (step.used == 1) out.push_back(charKey(static_cast<unsigned char>(string_[1])));
  }
  string_.clear();
}

std::size_t KeyDecoder::skipCsi(std::size_t pos) {
  const std::string_view in = std::string_view(held_).substr(pos);
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (isParameterByte(in[i]) || isIntermediateByte(in[i])) continue;
    mode_ = Mode::Keys;
    return isFinalByte(in[i]) ? i + 1 : i;
  }
  return in.size();
}

}  // namespace qa::term
