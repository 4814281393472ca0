// The terminal's key decoder against arbitrary bytes. While a reply is awaited, how the bytes
// are cut into reads changes nothing: the same keys and the same replies come of them. Every
// reply is bounded, and giving up the wait leaves nothing held.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal/key_decoder.h"
#include "terminal_input.h"

namespace {

struct Decoded {
  std::vector<qa::term::KeyEvent> keys;
  std::vector<std::string> replies;
};

void take(std::vector<qa::term::KeyEvent> got, Decoded& into) {
  into.keys.insert(into.keys.end(), got.begin(), got.end());
}

Decoded decodeInReads(std::string_view bytes, std::size_t readSize, bool utf8) {
  qa::term::KeyDecoder decoder(utf8);
  decoder.awaitReply(true);
  Decoded out;
  for (std::size_t at = 0; at < bytes.size(); at += readSize) {
    take(decoder.feed(bytes.substr(at, readSize), 0), out);
  }
  take(decoder.flush(), out);
  if (decoder.pending()) std::abort();
  out.replies = decoder.takeReplies();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<TerminalInput> input = terminalInputOf(data, size);
  if (!input) return 0;
  const auto [readSize, utf8, bytes] = *input;

  const Decoded whole = decodeInReads(bytes, bytes.size() + 1, utf8);
  const Decoded pieces = decodeInReads(bytes, readSize, utf8);
  if (!(whole.keys == pieces.keys) || whole.replies != pieces.replies) std::abort();
  for (const std::string& reply : whole.replies) {
    if (reply.size() > qa::term::kMaxReply + 2 || reply[0] != '\x1b') std::abort();
  }

  // Nothing awaited, read as a person's keys arrive, on a clock: whatever it makes, the wait
  // ends and nothing stays held.
  qa::term::KeyDecoder typed(utf8);
  std::int64_t now = 0;
  for (std::size_t at = 0; at < bytes.size(); at += readSize) {
    typed.feed(bytes.substr(at, readSize), now);
    now += data[0] * 1000;
    typed.expire(now);
  }
  typed.flush();
  if (typed.pending() || !typed.takeReplies().empty()) std::abort();
  return 0;
}
