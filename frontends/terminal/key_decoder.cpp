#include "frontends/terminal/key_decoder.h"

#include "console/alt_keys.h"
#include "console/cp437.h"

namespace qa::term {

namespace {

constexpr unsigned char kEscByte = 27;
constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kCtrlZ = 26;
constexpr unsigned char kDelByte = 127;
// Shift+Tab has no character on a PC; its scan code is the Tab key's.
constexpr std::uint8_t kBackTab = 15;

KeyEvent keyOf(Key key) { return {KeyEvent::Kind::Key, std::move(key)}; }
KeyEvent charKey(unsigned char code) { return keyOf(Key(1, static_cast<char>(code))); }
KeyEvent scanKey(std::uint8_t scan) { return keyOf(keys::extended(scan)); }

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
  std::string text = "Key(";
  for (std::size_t i = 0; i < event.key.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(static_cast<unsigned char>(event.key[i]));
  }
  return text + ")";
}

std::vector<KeyEvent> KeyDecoder::feed(std::string_view bytes) {
  held_.append(bytes);
  return run(false);
}

std::vector<KeyEvent> KeyDecoder::flush() { return run(true); }

std::vector<KeyEvent> KeyDecoder::run(bool final) {
  std::vector<KeyEvent> out;
  std::size_t pos = 0;
  while (pos < held_.size()) {
    std::size_t used = 0;
    if (decodeOne(std::string_view(held_).substr(pos), final, out, used) == Parse::NeedMore) break;
    pos += used;
  }
  held_.erase(0, pos);
  return out;
}

KeyDecoder::Parse KeyDecoder::decodeOne(std::string_view in, bool final, std::vector<KeyEvent>& out,
                                        std::size_t& used) {
  const auto c = static_cast<unsigned char>(in[0]);
  const bool afterCr = afterCarriageReturn_;
  afterCarriageReturn_ = false;
  used = 1;
  if (c == kEscByte) return decodeEscape(in, final, out, used);
  if (c >= 0x80) {
    if (utf8_) return decodeUtf8(in, final, out, used);
    const int code = unicodeToCp437(c);
    if (code > 0) out.push_back(charKey(static_cast<unsigned char>(code)));
    return Parse::Done;
  }
  switch (c) {
    case kCtrlC:
      out.push_back({KeyEvent::Kind::Interrupt, {}});
      break;
    case kCtrlZ:
      out.push_back({KeyEvent::Kind::Suspend, {}});
      break;
    case '\r':
      afterCarriageReturn_ = true;
      out.push_back(charKey(keys::kEnter));
      break;
    case '\n':
      // Pasted text may end its lines in LF or CR LF; either is one Enter.
      if (!afterCr) out.push_back(charKey(keys::kEnter));
      break;
    case kDelByte:
      out.push_back(charKey(keys::kBackspace));
      break;
    case 0:
      break;  // Ctrl+Space: a lone 0 would read as half of a two-byte key
    default:
      out.push_back(charKey(c));
  }
  return Parse::Done;
}

KeyDecoder::Parse KeyDecoder::decodeEscape(std::string_view in, bool final,
                                           std::vector<KeyEvent>& out, std::size_t& used) {
  auto loneEsc = [&] {
    out.push_back(charKey(keys::kEsc));
    used = 1;
    return Parse::Done;
  };
  auto incomplete = [&] { return final ? loneEsc() : Parse::NeedMore; };
  if (in.size() < 2) return incomplete();

  if (in[1] == 'O') {
    std::size_t i = 2;
    while (i < in.size() && in[i] >= '0' && in[i] <= '9') ++i;  // modifiers, ignored
    if (i >= in.size()) return incomplete();
    used = i + 1;
    if (const int scan = letterScan(in[i]); scan >= 0 && in[i] != 'Z') {
      out.push_back(scanKey(static_cast<std::uint8_t>(scan)));
    } else if (const int ch = keypadChar(in[i]); ch >= 0) {
      out.push_back(charKey(static_cast<unsigned char>(ch)));
    }
    return Parse::Done;
  }
  if (in[1] != '[') {
    // Alt+key arrives as Esc, then the key; with a digit or a letter it is a key of its own.
    if (const std::uint8_t scan = keys::altScanCode(static_cast<unsigned char>(in[1])); scan != 0) {
      used = 2;
      out.push_back(scanKey(scan));
      return Parse::Done;
    }
    return loneEsc();
  }

  // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
  if (in.size() >= 3 && in[2] == '[') {
    if (in.size() < 4) return incomplete();
    used = 4;
    if (in[3] >= 'A' && in[3] <= 'E') out.push_back(scanKey(keys::kF1 + (in[3] - 'A')));
    return Parse::Done;
  }

  // A control sequence: parameters, intermediates, one final byte.
  std::size_t i = 2;
  int first = -1;
  bool firstDone = false;
  // Answers to queries ("ESC [ ? ...") and mouse reports carry a private marker: no key.
  const bool privateMarker = in.size() > 2 && in[2] >= '<' && in[2] <= '?';
  while (i < in.size() && static_cast<unsigned char>(in[i]) >= 0x30 &&
         static_cast<unsigned char>(in[i]) <= 0x3F) {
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
    used = i + 1;
    if (const int scan = tildeScan(first); scan >= 0) out.push_back(scanKey(scan));
    return Parse::Done;
  }
  while (i < in.size() && static_cast<unsigned char>(in[i]) >= 0x20 &&
         static_cast<unsigned char>(in[i]) <= 0x2F) {
    ++i;
  }
  if (i >= in.size()) return incomplete();
  const auto finalByte = static_cast<unsigned char>(in[i]);
  if (finalByte < 0x40 || finalByte > 0x7E) return loneEsc();  // not a sequence after all
  used = i + 1;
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
  if (scan >= 0) out.push_back(scanKey(static_cast<std::uint8_t>(scan)));
  return Parse::Done;
}

KeyDecoder::Parse KeyDecoder::decodeUtf8(std::string_view in, bool final,
                                         std::vector<KeyEvent>& out, std::size_t& used) {
  const auto lead = static_cast<unsigned char>(in[0]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return Parse::Done;  // a stray continuation byte or an invalid lead: dropped
  }
  std::size_t i = 1;
  for (; i < length && i < in.size(); ++i) {
    const auto b = static_cast<unsigned char>(in[i]);
    if ((b & 0xC0) != 0x80) {
      used = i;  // broken character: dropped, the byte that broke it is decoded anew
      return Parse::Done;
    }
    value = (value << 6) | (b & 0x3F);
  }
  if (i < length) {
    if (!final) return Parse::NeedMore;
    used = in.size();
    return Parse::Done;
  }
  used = length;
  const int code = unicodeToCp437(value);
  if (code > 0) out.push_back(charKey(static_cast<unsigned char>(code)));
  return Parse::Done;
}

}  // namespace qa::term
