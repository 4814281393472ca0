// The calls between the program and its page (page/page.js): picture, cursor, keys, speaker,
// local storage and the end of a run. Every wait here hands the browser its event loop back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/device.h"
#include "frontends/web/frame.h"
#include "frontends/web/spoken_words.h"

namespace qa::web::page {

// Keys come from the page as one number: the CP437 code of a character, or kExtendedKey plus
// the scan code of a key without one; kNoKey when none came.
constexpr int kExtendedKey = 256;
constexpr int kNoKey = -1;

// Sends pixel rows of the frame to the canvas.
void show(const Frame& frame, RowSpan rows);
// Where the cursor stands and how it looks, or that it is hidden; the page blinks it by itself
// while the program waits.
void showCursor(const CursorView& cursor, const CursorPicture& picture);
// What the program said, for the page's live region; a table also goes beside the picture, and
// anything else said takes it away.
void speak(const PageWords& words);

int takeKey();
// Waits until a key comes or `timeoutMs` have passed (negative: no limit).
int waitKey(int timeoutMs);
// Sleeps; keys typed meanwhile stay in the page's queue.
void sleepMillis(int ms);

// Queues a square-wave tone behind the ones still sounding.
void tone(float hz, double seconds);

// What became of a local-storage operation.
enum class Storage { Done = 0, Missing = 1, Unavailable = 2, Full = 3 };
// At most `limit` bytes; a stored character above U+00FF reads as a byte no number holds.
Storage readStored(const std::string& name, std::string& bytes, std::size_t limit);
// Whether the page may use local storage at all; writes nothing.
Storage storageUsable();
// The whole file in one storage write: it either takes all of `bytes` or stays as it was.
Storage store(const std::string& name, const std::string& bytes);

// The run is over: the page offers to start again and shows a failure report if there is one.
void programEnded(int status, const std::string& report);
void waitForRestart();

}  // namespace qa::web::page
