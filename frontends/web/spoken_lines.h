// The words on the screen for a learner who cannot see it: each text row, once its words change,
// goes to the page's live region for a screen reader to read aloud.
#pragma once

#include <array>
#include <string>

#include "console/screen_buffer.h"

namespace qa::web {

// A row's words: frame, shade and block characters read as blanks, runs of blanks as one, and
// letters spaced out for show as the word they spell.
std::string spokenRow(const ScreenBuffer& screen, int row);

class SpokenLines {
 public:
  // What has appeared since the last call, one line per row, top to bottom: a row that only grew
  // (an answer being typed) gives what was added, any other changed row its whole words. Empty
  // when nothing new is there to read.
  std::string update(const ScreenBuffer& screen);

 private:
  std::array<std::string, kRows> heard_;
};

}  // namespace qa::web
