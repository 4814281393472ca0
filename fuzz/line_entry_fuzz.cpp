// Line entry against arbitrary keys: entries stay within 255 characters, hold no control
// characters, and the cursor stays on the screen.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qa::ScriptedDevice dev;
  dev.setKeepHistory(false);
  qa::MemoryFiles files;
  qa::MersenneRandom rnd;
  qa::Console con(dev, files, rnd);
  // A byte 0 and the next byte make one two-character key, as the keyboard sends them.
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      dev.press(qa::Key::extended(data[++i]));
    } else {
      dev.press(qa::Key::character(data[i]));
    }
  }
  if (size > 0) con.locate(1 + data[0] % 25, 1 + data[size - 1] % 80);
  try {
    for (int i = 0;; ++i) {
      if (i % 2 == 0) {
        const std::string entry = con.inputText("Text");
        if (entry.size() > qa::kMaxEntryLength || entry.find(',') != std::string::npos)
          std::abort();
        for (char c : entry) {
          if (static_cast<unsigned char>(c) < 32 || c == 127) std::abort();
        }
      } else {
        const float value = con.inputNumber("Number", false);
        if (!std::isfinite(value)) std::abort();
      }
      if (con.row() < 1 || con.row() > qa::kRows || con.col() < 1 || con.col() > qa::kColumns) {
        std::abort();
      }
    }
  } catch (const qa::ScriptExhausted&) {
  }
  return 0;
}
