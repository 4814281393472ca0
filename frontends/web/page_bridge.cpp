#include "frontends/web/page_bridge.h"

#include <emscripten.h>

#include <cstdlib>

// The JavaScript halves live in the page's scripts (page/*.js) as the parts of `algebraPage`;
// these are the thin glue that moves bytes between the program's memory and the page.

// clang-format off
EM_JS(void, algebra_show, (const std::uint8_t* rgba, int first, int end), {
  algebraPage.monitor.show(new Uint8ClampedArray(HEAPU8.buffer, rgba + first * 640 * 4,
                                         (end - first) * 640 * 4), first, end);
});
EM_JS(void, algebra_show_cursor, (int visible, int row, int col, int x, int y,
                                  const std::uint8_t* rgba), {
  const pixels = new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + 8 * 2 * 4));
  algebraPage.cursor.show(visible !== 0, row, col, x, y, new ImageData(pixels, 8, 2));
});
EM_JS(void, algebra_speak, (int list, const char* lines, int keepTable, const char* table), {
  algebraPage.spoken.say(list !== 0, UTF8ToString(lines), keepTable !== 0 ? null : UTF8ToString(table));
});
EM_JS(int, algebra_take_key, (), { return algebraPage.keys.take(); });
EM_ASYNC_JS(int, algebra_wait_key, (int timeoutMs), {
  return await algebraPage.keys.wait(timeoutMs);
});
EM_JS(void, algebra_tone, (double hz, double seconds), {
  algebraPage.speaker.tone(hz, seconds);
});
EM_JS(int, algebra_read_stored, (const char* name, int limit, char** data, int* size), {
  const result = algebraPage.storage.read(UTF8ToString(name));
  if (result.status !== 0) return result.status;
  const n = Math.min(result.bytes.length, limit);
  const p = _malloc(n + 1);
  for (let i = 0; i < n; ++i) {
    // Bytes are stored one to a character; anything wider was put there by someone else.
    const code = result.bytes.charCodeAt(i);
    HEAPU8[p + i] = code > 255 ? 0x3f : code;
  }
  HEAP32[data >> 2] = p;
  HEAP32[size >> 2] = n;
  return 0;
});
EM_JS(int, algebra_storage_usable, (), { return algebraPage.storage.usable(); });
EM_JS(int, algebra_store, (const char* name, const char* data, int size), {
  let bytes = "";
  for (let i = 0; i < size; ++i) bytes += String.fromCharCode(HEAPU8[data + i]);
  return algebraPage.storage.write(UTF8ToString(name), bytes);
});
EM_JS(void, algebra_program_ended, (int status, const char* report), {
  algebraPage.run.ended(status, UTF8ToString(report));
});
EM_ASYNC_JS(void, algebra_wait_for_restart, (), {
  await algebraPage.run.waitForRestart();
});
// clang-format on

namespace qa::web::page {

void show(const Frame& frame, RowSpan rows) {
  if (!rows.empty()) algebra_show(frame.rgba(), rows.first, rows.end);
}

void showCursor(const CursorView& cursor, const CursorPicture& picture) {
  algebra_show_cursor(cursor.visible ? 1 : 0, cursor.row, cursor.col, picture.x, picture.y,
                      picture.rgba.data());
}

void speak(const PageWords& words) {
  algebra_speak(words.form == PageWords::Form::List ? 1 : 0, joinLines(words.lines).c_str(),
                words.keepsTable ? 1 : 0, words.table.c_str());
}

int takeKey() { return algebra_take_key(); }

int waitKey(int timeoutMs) { return algebra_wait_key(timeoutMs); }

void sleepMillis(int ms) { emscripten_sleep(static_cast<unsigned>(ms < 0 ? 0 : ms)); }

void tone(float hz, double seconds) { algebra_tone(hz, seconds); }

Storage readStored(const std::string& name, std::string& bytes, std::size_t limit) {
  char* data = nullptr;
  int size = 0;
  const int status = algebra_read_stored(name.c_str(), static_cast<int>(limit), &data, &size);
  if (status == 0) {
    bytes.assign(data, static_cast<std::size_t>(size));
    std::free(data);
  }
  return static_cast<Storage>(status);
}

Storage storageUsable() { return static_cast<Storage>(algebra_storage_usable()); }

Storage store(const std::string& name, const std::string& bytes) {
  return static_cast<Storage>(
      algebra_store(name.c_str(), bytes.data(), static_cast<int>(bytes.size())));
}

void programEnded(int status, const std::string& report) {
  algebra_program_ended(status, report.c_str());
}

void waitForRestart() { algebra_wait_for_restart(); }

}  // namespace qa::web::page
