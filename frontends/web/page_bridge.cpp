/*
 * Puts the page's JavaScript behind the Browser interface: PageBrowser's methods turn their
 * arguments into numbers and pointers for small glue functions, which hand them on to the parts of
 * `algebraPage`. The page calls back through algebra_takes_key, which the constructor connects. A
 * key thus crosses twice: that call answers at once whether the program takes the event, and
 * takeKey() later fetches queued events one by one. Storage exceptions are caught in the glue and
 * come back as names.
 */
#include "frontends/web/page_bridge.h"

#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "console/spoken_words.h"
#include "frontends/test_pauses.h"
#include "frontends/web/browser_keys.h"

// The JavaScript halves live in the page's scripts (page/*.js) as the parts of `algebraPage`;
// these are the thin glue that moves bytes between the program's memory and the page. Texts
// come back as UTF-8 in memory the glue takes with malloc, which the caller frees.

namespace {

// Room for a key event's `code` and `key` ("AudioVolumeDown" is among the longest).
constexpr int kKeyTextSize = 64;

// Filled by algebra_take_key, which cuts a longer text to fit with its closing zero, so event()
// can read both arrays as C strings.
struct KeyEventBuffer {
  std::array<char, kKeyTextSize> code{};
  std::array<char, kKeyTextSize> key{};
  // alt, ctrl, meta, altGraph
  std::array<int, 4> modifiers{};

  qa::web::BrowserKey event() const {
    return {code.data(),       key.data(),        modifiers[0] != 0,
            modifiers[1] != 0, modifiers[2] != 0, modifiers[3] != 0};
  }
};

// Copies a text from the glue and frees it, even if the copy throws; the pointer is dead
// afterwards. Null gives an empty string, which the storage calls use for "no exception".
std::string taken(char* text) {
  std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
  return text ? std::string(text) : std::string();
}

}  // namespace

// Whether the program takes a key event, asked by the page for every key pressed.
extern "C" EMSCRIPTEN_KEEPALIVE int algebra_takes_key(const char* code, const char* key, int alt,
                                                      int ctrl, int meta, int altGraph) {
  return qa::web::keyFromBrowser({code, key, alt != 0, ctrl != 0, meta != 0, altGraph != 0}).taken
             ? 1
             : 0;
}

// clang-format off
EM_JS(void, algebra_connect_keys, (), {
  algebraPage.keys.connect((event) => {
    const top = stackSave();
    try {
      // The two texts lie on the program's stack only for this call, and the `finally` gives the
      // space back; without it every key press would use up more stack.
      return _algebra_takes_key(allocateUTF8OnStack(event.code), allocateUTF8OnStack(event.key),
                                event.alt, event.ctrl, event.meta, event.altGraph) !== 0;
    } finally {
      stackRestore(top);
    }
  });
});
// The array is a view of the program's memory, not a copy, so it holds only until the pixels
// change or the memory grows. Rows 10 to 12 at width 640 start at byte 25600 and take 5120 bytes.
EM_JS(void, algebra_show, (const std::uint8_t* rgba, int width, int first, int end), {
  algebraPage.monitor.show(new Uint8ClampedArray(HEAPU8.buffer, rgba + first * width * 4,
                                                 (end - first) * width * 4), width, first, end);
});
// Unlike the frame, these pixels are copied by slice(), so the image stays whole after the
// caller's picture is gone.
EM_JS(void, algebra_show_cursor, (int visible, int row, int col, int x, int y,
                                  const std::uint8_t* rgba, int width, int height,
                                  int blinkMillis), {
  const pixels = new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4));
  algebraPage.cursor.show(visible !== 0, row, col, x, y, new ImageData(pixels, width, height),
                          blinkMillis);
});
// A kept table goes over as null, which cannot be mistaken for a table's text, not even an empty
// one.
EM_JS(void, algebra_speak, (const char* message, int keepTable, const char* table), {
  algebraPage.spoken.say(UTF8ToString(message), keepTable !== 0 ? null : UTF8ToString(table));
});
// HEAP32 counts in ints, so the byte address is divided by 4: 4096 becomes index 1024. The order
// of the modifiers must match KeyEventBuffer::event().
EM_JS(int, algebra_take_key, (char* code, char* key, int size, int* modifiers), {
  const event = algebraPage.keys.take();
  if (!event) return 0;
  stringToUTF8(event.code, code, size);
  stringToUTF8(event.key, key, size);
  [event.alt, event.ctrl, event.meta, event.altGraph].forEach((held, i) => {
    HEAP32[(modifiers >> 2) + i] = held ? 1 : 0;
  });
  return 1;
});
// 1 once a key event is queued, 0 when the time ran out first.
EM_ASYNC_JS(int, algebra_wait_key, (int timeoutMs), {
  return (await algebraPage.keys.wait(timeoutMs)) ? 1 : 0;
});
EM_JS(void, algebra_tone, (double hz, double seconds), {
  algebraPage.speaker.tone(hz, seconds);
});
EM_JS(char*, algebra_page_path, (), {
  return allocateUTF8(algebraPage.storage.pagePath());
});
// The stored text, or null with the exception's name in `failure`, or null for none.
EM_JS(char*, algebra_read_stored, (const char* key, char** failure), {
  try {
    const text = algebraPage.storage.read(UTF8ToString(key));
    // An empty stored text still gives a pointer, so it stays distinct from a key that is not
    // there.
    return text === null ? 0 : allocateUTF8(text);
  } catch (error) {
    // A thrown value without a name still gives a text, "undefined", so the failure does not pass
    // for success.
    HEAP32[failure >> 2] = allocateUTF8(String(error && error.name));
    return 0;
  }
});
// Takes a size because the data may hold zero bytes. Each byte becomes one character, undecoded:
// 0xE9 is stored as U+00E9.
EM_JS(char*, algebra_store, (const char* key, const char* data, int size), {
  let text = "";
  for (let i = 0; i < size; ++i) text += String.fromCharCode(HEAPU8[data + i]);
  try {
    algebraPage.storage.write(UTF8ToString(key), text);
    return 0;
  } catch (error) {
    return allocateUTF8(String(error && error.name));
  }
});
EM_JS(char*, algebra_storage_usable, (), {
  try {
    // Only an exception counts as unusable; what check() returns is ignored.
    algebraPage.storage.check();
    return 0;
  } catch (error) {
    return allocateUTF8(String(error && error.name));
  }
});
EM_JS(void, algebra_storage_forgets, (), { algebraPage.notices.storageForgets(); });
EM_JS(void, algebra_program_ended, (int status, const char* report), {
  algebraPage.run.ended(status, UTF8ToString(report));
});
EM_JS(void, algebra_program_started, (), { algebraPage.run.started(); });
// Gives null unless the test harness is there and the value is a string; a plain number is not
// taken.
EM_JS(char*, algebra_test_pause_speedup, (), {
  const text = window.algebraTest && window.ALGEBRA_TEST_PAUSE_SPEEDUP;
  return typeof text === "string" ? allocateUTF8(text) : 0;
});
// clang-format on

namespace qa::web {

// The connected callback holds no pointer to this object; it reaches the program through the
// exported function alone.
PageBrowser::PageBrowser() { algebra_connect_keys(); }

void PageBrowser::show(const CanvasPixels& frame, RowSpan rows) {
  if (!rows.empty()) algebra_show(frame.rgba(), kPixelWidth, rows.first, rows.end);
}

void PageBrowser::showCursor(const CursorView& cursor, const CursorPixels& picture,
                             int blinkMillis) {
  algebra_show_cursor(cursor.visible ? 1 : 0, cursor.row, cursor.col, picture.x, picture.y,
                      picture.rgba.data(), kCellWidth, kCursorRows, blinkMillis);
}

void PageBrowser::speak(const PageWords& words) {
  // The message may be a temporary: it lives until the call returns, and the glue has made its own
  // string by then.
  algebra_speak(spokenMessage(words.lines).c_str(), words.keepsTable ? 1 : 0, words.table.c_str());
}

std::optional<BrowserKey> PageBrowser::takeKey() {
  KeyEventBuffer buffer;
  if (!algebra_take_key(buffer.code.data(), buffer.key.data(), kKeyTextSize,
                        buffer.modifiers.data())) {
    return std::nullopt;
  }
  return buffer.event();
}

// The program is suspended here while the browser goes on handling events, so algebra_takes_key
// can run in the middle of this wait and must not wait itself.
bool PageBrowser::waitForKey(int timeoutMs) { return algebra_wait_key(timeoutMs) != 0; }

// A negative time becomes 0; cast to unsigned, -1 would sleep for some 49 days.
void PageBrowser::sleepMillis(int ms) { emscripten_sleep(static_cast<unsigned>(ms < 0 ? 0 : ms)); }

void PageBrowser::tone(int hz, double seconds) { algebra_tone(hz, seconds); }

std::string PageBrowser::pagePath() { return taken(algebra_page_path()); }

StoredRead PageBrowser::readStored(const std::string& key) {
  // Must start as null, since the glue writes it only when an exception was thrown.
  char* failure = nullptr;
  char* text = algebra_read_stored(key.c_str(), &failure);
  StoredRead read;
  if (text) read.text = taken(text);
  read.failure = taken(failure);
  return read;
}

std::string PageBrowser::store(const std::string& key, const std::string& bytes) {
  return taken(algebra_store(key.c_str(), bytes.data(), static_cast<int>(bytes.size())));
}

std::string PageBrowser::storageUsable() { return taken(algebra_storage_usable()); }

void PageBrowser::sayStorageForgets() { algebra_storage_forgets(); }

void PageBrowser::programEnded(int status, const std::string& report) {
  algebra_program_ended(status, report.c_str());
}

void PageBrowser::programStarted() { algebra_program_started(); }

// With no text from the page this passes an empty string, which gives factor 1.
int pauseSpeedupForTests() { return pauseSpeedupFrom(taken(algebra_test_pause_speedup()).c_str()); }

}  // namespace qa::web
