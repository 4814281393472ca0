// The tests' player: what the terminal program does when it starts itself to play tunes, and a
// line in the file TUNE_PLAYER_STARTS at each start, where that is set.
#include <cstdio>
#include <cstdlib>

#include "frontends/speaker/speaker_process.h"

int main(int argc, char** argv) {
  if (const char* starts = std::getenv("TUNE_PLAYER_STARTS")) {
    if (std::FILE* file = std::fopen(starts, "a")) {
      std::fputs("started\n", file);
      std::fclose(file);
    }
  }
  if (const auto status = qa::serveTunesIfAsked(argc, argv, "--play")) return *status;
  return 2;
}
