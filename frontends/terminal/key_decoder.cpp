#include "frontends/terminal/key_decoder.h"

#include <optional>

#include "console/alt_keys.h"
#include "console/cp437.h"
#include "console/utf8.h"

namespace qa::term {

namespace {

constexpr unsigned char kEscByte = 27;
constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kCtrlZ = 26;
constexpr unsigned char kDelByte = 127;
// Shift+Tab has no character on a PC; its scan code is the Tab key's.
constexpr std::uint8_t kBackTab = 15;

KeyEvent charKey(unsigned char code) { return {KeyEvent::Kind::Key, Key::character(code)}; }
KeyEvent scanKey(int scan) {
  return {KeyEvent::Kind::Key, Key::extended(static_cast<std::uint8_t>(scan))};
}

// What the bytes at the start of the input came to: `used` bytes, and the key they made, if
// any. `used` 0: the sequence is cut off and may go on in bytes still to come.
struct Step {
  std::size_t used = 0;
  std::optional<KeyEvent> event;
};
constexpr std::size_t kCutOff = 0;

Step key(std::size_t used, KeyEvent event) { return {used, event}; }
Step noKey(std::size_t used) { return {used, std::nullopt}; }
Step cutOff() { return {kCutOff, std::nullopt}; }
// An Esc that starts no sequence is the Esc key; the bytes after it are keys of their own.
Step loneEsc() { return key(1, charKey(keys::kEsc)); }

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

bool isParameterByte(char c) {
  return static_cast<unsigned char>(c) >= 0x30 && static_cast<unsigned char>(c) <= 0x3F;
}
bool isIntermediateByte(char c) {
  return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x2F;
}

// A control sequence, "ESC [": parameters, intermediates, one final byte. The first number
// among the parameters names the key of the "ESC [ n ~" kind; the others are modifiers.
Step decodeCsi(std::string_view in) {
  std::size_t i = 2;
  int first = -1;
  bool firstDone = false;
  // Answers to queries ("ESC [ ? ...") and mouse reports carry a private marker: no key.
  const bool privateMarker = in.size() > 2 && in[2] >= '<' && in[2] <= '?';
  while (i < in.size() && isParameterByte(in[i])) {
    if (in[i] >= '0' && in[i] <= '9' && !firstDone) {
      first = (first < 0 ? 0 : first * 10) + (in[i] - '0');
      if (first > 10000) first = 10000;
    } else {
      firstDone = true;
    }
    ++i;
  }
  // rxvt ends its shifted keys in '$', which is no final byte elsewhere.
  if (i < in.size() && in[i] == '$') {
    const int scan = tildeScan(first);
    return scan >= 0 ? key(i + 1, scanKey(scan)) : noKey(i + 1);
  }
  while (i < in.size() && isIntermediateByte(in[i])) ++i;
  if (i >= in.size()) return cutOff();
  const auto finalByte = static_cast<unsigned char>(in[i]);
  if (finalByte < 0x40 || finalByte > 0x7E) return loneEsc();  // not a sequence after all
  int scan = -1;
  if (privateMarker) {
    scan = -1;
  } else if (finalByte == '~' || finalByte == '^' || finalByte == '@') {
    scan = tildeScan(first);
  } else if (finalByte >= 'a' && finalByte <= 'd') {
    // rxvt's shifted arrows; with parameters these letters answer queries instead.
    if (i == 2) scan = letterScan(static_cast<char>(finalByte));
  } else {
    scan = letterScan(static_cast<char>(finalByte));
  }
  return scan >= 0 ? key(i + 1, scanKey(scan)) : noKey(i + 1);
}

// The bytes from an Esc on: one of the sequences above, or the Esc key itself.
Step decodeEscape(std::string_view in) {
  if (in.size() < 2) return cutOff();
  if (in[1] == 'O') return decodeSs3(in);
  if (in[1] != '[') {
    // Alt+key arrives as Esc, then the key; with a digit or a letter it is a key of its own.
    const std::uint8_t scan = keys::altScanCode(static_cast<unsigned char>(in[1]));
    return scan != 0 ? key(2, scanKey(scan)) : loneEsc();
  }
  if (in.size() >= 3 && in[2] == '[') return decodeLinuxFunctionKey(in);
  return decodeCsi(in);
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
  held_.append(bytes);
  std::vector<KeyEvent> out = run(false);
  if (pending()) heldSince_ = nowMicros;
  return out;
}

std::vector<KeyEvent> KeyDecoder::expire(std::int64_t nowMicros) {
  if (!pending() || nowMicros < heldUntil()) return {};
  return flush();
}

std::vector<KeyEvent> KeyDecoder::flush() { return run(true); }

std::vector<KeyEvent> KeyDecoder::run(bool final) {
  std::vector<KeyEvent> out;
  std::size_t pos = 0;
  while (pos < held_.size()) {
    const std::string_view in = std::string_view(held_).substr(pos);
    const auto c = static_cast<unsigned char>(in[0]);
    const bool afterCr = afterCarriageReturn_;
    afterCarriageReturn_ = false;
    Step step;
    if (c == kEscByte) {
      step = decodeEscape(in);
      if (step.used == kCutOff && final) step = loneEsc();
    } else if (c >= 0x80) {
      step = utf8_ ? decodeUtf8(in) : decodeLatin1(c);
      // Given up on, a cut-off character is dropped whole.
      if (step.used == kCutOff && final) step = noKey(in.size());
    } else {
      step = decodePlainByte(c, afterCr);
      afterCarriageReturn_ = c == '\r';
    }
    if (step.used == kCutOff) break;
    if (step.event) out.push_back(*step.event);
    pos += step.used;
  }
  held_.erase(0, pos);
  return out;
}

}  // namespace qa::term
