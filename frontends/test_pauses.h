// A seam for the end-to-end tests that do not measure time: ALGEBRA_TEST_PAUSE_SPEEDUP=N in the
// environment has the program's pauses last 1/N of their time (N from 2 to 1000). Each
// program's main reads it once; it is no setting of the learner's, and no manual names it. The
// page, which has no environment, takes the same text from its test harness (page_bridge.h).
#pragma once

#include <cstdlib>
#include <cstring>

namespace qa {

// The factor that `text` names, or 1 for none: no text, or anything but a number from 2 to 1000.
inline int pauseSpeedupFrom(const char* text) {
  if (text == nullptr || *text == '\0' || std::strlen(text) > 4) return 1;
  int factor = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return 1;
    factor = factor * 10 + (*c - '0');
  }
  return factor >= 2 && factor <= 1000 ? factor : 1;
}

inline int pauseSpeedupForTests() {
  return pauseSpeedupFrom(std::getenv("ALGEBRA_TEST_PAUSE_SPEEDUP"));
}

}  // namespace qa
